#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/virtual_camera.h"

namespace engine {
class TweenSequence;
}
namespace GameEconomy {
class IGameEconomyController;
}

namespace Plumvale2::Fx {

class TierTransitionAnimationConfig;

// Chooses which of the game scene's virtual cameras are on: the stage cameras of the first tier
// (entry 3 also serves every later tier) and one camera per later tier. The cameras of tiers 1
// to the tier looked at are on; the rig shows the live one by its priorities. A camera is
// switched by its object's active flag. Transitions play a white flash first.
class CameraScroller : public engine::Component {
 public:
  static constexpr int kLaterTiersStageCamera = 3;

  // What the scene builder wires.
  void SetVirtualCameras(const std::vector<engine::VirtualCamera*>& cameras);
  void SetTierVirtualCameras(const std::vector<engine::VirtualCamera*>& cameras);
  void SetFlashSprite(engine::Image* flash) { flashSprite = flash; }

  // One tier up, never above the economy's current tier (the HUD's arrows; the end of a tier
  // transition).
  void MoveToNextTier();
  // One tier down, never below 0.
  void MoveToPreviousTier();
  // Flash, then one tier up from the tier looked at.
  void UpgradeTier();
  // Flash, then the stage camera of `stageId` (earlier ones stay on). A stage without a camera
  // is logged and the view kept.
  void UpgradeStage(int stageId);

  int CurrentTier() const { return currentTier; }
  // The stage camera chosen last.
  engine::VirtualCamera* Camera() const { return camera.Get(); }
  // A flash is playing.
  bool IsFlashing() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Plays the flash and then `then`; without a flash (no sprite or no configuration) runs it at
  // once. A flash still playing is completed first.
  void Flash(void (*then)(CameraScroller&, int), int argument);
  static void SwitchOn(const engine::Handle<engine::VirtualCamera>& camera, bool on);
  engine::Handle<engine::VirtualCamera> TierCamera(int index) const;

  std::vector<engine::Handle<engine::VirtualCamera>> virtualCameras;
  std::vector<engine::Handle<engine::VirtualCamera>> tierVirtualCameras;
  engine::Handle<engine::Image> flashSprite;
  engine::Handle<engine::VirtualCamera> camera;
  int currentTier = 0;
  std::shared_ptr<const TierTransitionAnimationConfig> tierTransitionAnimationConfig;
  std::shared_ptr<::GameEconomy::IGameEconomyController> economyController;
  std::shared_ptr<engine::TweenSequence> flash;
};

}  // namespace Plumvale2::Fx
