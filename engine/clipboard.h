#pragma once

#include <functional>
#include <string>

namespace engine {

// The system clipboard. Headless it is a text kept in the process; a window installs its own
// backend (SDL's clipboard) while it is open. Main thread only.
class Clipboard {
 public:
  struct Backend {
    std::function<void(const std::string&)> set;
    std::function<std::string()> get;
  };

  static void SetText(const std::string& text);
  static std::string GetText();

  // An empty backend goes back to the in-process text.
  static void SetBackend(Backend backend);
};

}  // namespace engine
