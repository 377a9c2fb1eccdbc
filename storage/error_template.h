#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace KorvixGames::Database {

// Fills the placeholders {0}, {1}, ... of an error template; anything else is kept as written.
class ErrorTemplate {
 public:
  static std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);
};

}  // namespace KorvixGames::Database
