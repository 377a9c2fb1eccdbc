#pragma once

#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A JSON text nested deeper than JsonText::kMaxDepth.
class JsonTooDeepError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every JSON text the game reads from its data and config folders and from its stored records
// is parsed here. The library parses deep nesting fine, but writing, copying and comparing a
// value recurse once per level: a file nested thousands deep, once kept, overflows the stack at
// its first use, and then at every start. So nesting past a small depth is refused as malformed.
class JsonText {
 public:
  // Arrays and objects inside one another; the game's own files use fewer than ten.
  static constexpr int kMaxDepth = 64;

  // How deep arrays and objects nest in `text` (0 for a bare value), strings skipped; counting
  // stops at kMaxDepth + 1. Linear, and meant to run before the parse.
  static int Depth(std::string_view text);
  static bool TooDeep(std::string_view text) { return Depth(text) > kMaxDepth; }

  // Throws JsonTooDeepError for nesting past kMaxDepth, else what Json::parse throws.
  template <typename Json = nlohmann::json>
  static Json Parse(std::string_view text) {
    if (TooDeep(text)) ThrowTooDeep();
    return Json::parse(text);
  }

 private:
  [[noreturn]] static void ThrowTooDeep();
};

}  // namespace engine
