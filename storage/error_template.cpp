/*
 * Copies a pattern character by character, swapping each brace group that numbers a supplied
 * argument for that argument's text.
 */
#include "storage/error_template.h"

namespace KorvixGames::Database {

std::string ErrorTemplate::Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::size_t index = 0;
        bool digits = true;
        for (std::size_t k = i + 1; k < close; ++k) {
          const char c = pattern[k];
          if (c < '0' || c > '9') {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<std::size_t>(c - '0');
        }
        // With two arguments, {1} is replaced, while {2}, {1a} and {} are copied as written.
        // Inserted text is not scanned for placeholders again.
        if (digits && index < args.size()) {
          out += *(args.begin() + index);
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace KorvixGames::Database
