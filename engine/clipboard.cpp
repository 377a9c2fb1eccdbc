/*
 * Sends text to the installed backend, or to one process-wide string when the needed function is
 * empty; set and get are checked separately.
 */
#include "engine/clipboard.h"

namespace engine {

namespace {
struct State {
  Clipboard::Backend backend;
  std::string text;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void Clipboard::SetText(const std::string& text) {
  auto& s = S();
  if (s.backend.set)
    s.backend.set(text);
  else
    s.text = text;
}

std::string Clipboard::GetText() {
  auto& s = S();
  return s.backend.get ? s.backend.get() : s.text;
}

void Clipboard::SetBackend(Backend backend) { S().backend = std::move(backend); }

}  // namespace engine
