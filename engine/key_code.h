#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keys the game and its QA tools read; letters and digits of the main block, F1 to F12.
enum class KeyCode {
  None, Escape, Return, Space, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// "Escape", "A", "Alpha7" (the digit 7), "F12": the names QA shortcut rows and input scripts use.
std::string_view KeyCodeName(KeyCode key);
// The inverse of KeyCodeName (exact spelling).
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
