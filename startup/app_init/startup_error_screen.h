#pragma once

#include "engine/component.h"

namespace Plumvale2 {

struct StartupFailure;

// What the player sees when start-up fails: the step, the message and a Quit button, above every
// scene (the failure may come after the start-up scene has been replaced by the consent popup).
class StartupErrorScreen final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "StartupErrorScreen";
  static constexpr const char* kTitle = "Plumvale 2 could not start";
  static constexpr const char* kTitleText = "StartupErrorTitle";
  static constexpr const char* kStepText = "StartupErrorStep";
  static constexpr const char* kMessageText = "StartupErrorMessage";
  static constexpr const char* kQuitButton = "StartupErrorQuitButton";
  static constexpr int kSortingOrder = 900;

  // Builds the screen on an object kept across scene loads; Quit asks the application to quit.
  static StartupErrorScreen* Show(const StartupFailure& failure);
};

}  // namespace Plumvale2
