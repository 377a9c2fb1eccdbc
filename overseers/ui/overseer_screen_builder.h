#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace Plumvale2::OverseerService::UI {

class OverseerScreenUI;

// Builds the overseer collection (hidden) under a screen-space canvas of the game scene, and
// registers its two card templates. It takes the overseer service from the service locator (none:
// nothing is built and null is returned, with an error), and the wallet, the scene loader and the
// UI bus when there are any. The bottom bar shows and closes the screen through the result
// (Hud::IFullScreenMenu).
class OverseerScreenBuilder {
 public:
  static constexpr const char* kScreen = "OverseerScreen";
  static constexpr const char* kBackdrop = "OverseerScreenBackdrop";
  static constexpr const char* kTitle = "OverseerScreenTitle";
  static constexpr const char* kUnlockedGroup = "OverseerScreenUnlocked";
  static constexpr const char* kLockedTitle = "OverseerScreenLockedTitle";
  static constexpr const char* kLockedGroup = "OverseerScreenLocked";
  static constexpr const char* kUnlockedCellTemplate = "OverseerScreenCell";
  static constexpr const char* kLockedCellTemplate = "OverseerScreenCellLocked";
  // The card parts, as OverseerCardBuilder names them.
  static constexpr const char* kCardParts = "OverseerScreenCard";
  static constexpr const char* kLevelUpTag = "OverseerScreenCardLevelUpTag";

  OverseerScreenBuilder() = delete;

  static void RegisterTemplates();
  static OverseerScreenUI* Build(engine::GameObject& canvas);
};

}  // namespace Plumvale2::OverseerService::UI
