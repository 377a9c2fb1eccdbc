/*
 * Moves the view over tiers and stages by switching camera objects on and off. Start picks the
 * first cameras from the economy's position, and later changes come through the Move and Upgrade
 * methods. The upgrades go through Flash, which delays the switch until the flash has completed.
 * Cameras must be wired before Start runs, since it reads both lists.
 */
#include "tree_view/camera_scroller.h"

#include <string>

#include "economy/i_game_economy_controller.h"
#include "economy/tree_tier.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween_sequence.h"
#include "foundation/game_services.h"
#include "tree_view/i_fx_config_provider.h"
#include "tree_view/tier_transition_animation_config.h"

namespace Plumvale2::Fx {
namespace {

std::vector<engine::Handle<engine::VirtualCamera>> Handles(const std::vector<engine::VirtualCamera*>& cameras) {
  return {cameras.begin(), cameras.end()};
}

}  // namespace

void CameraScroller::SetVirtualCameras(const std::vector<engine::VirtualCamera*>& cameras) {
  virtualCameras = Handles(cameras);
}

void CameraScroller::SetTierVirtualCameras(const std::vector<engine::VirtualCamera*>& cameras) {
  tierVirtualCameras = Handles(cameras);
}

void CameraScroller::SwitchOn(const engine::Handle<engine::VirtualCamera>& camera, bool on) {
  if (camera) camera->gameObject()->SetActive(on);
}

// Index 0 holds the camera of tier 1, so moving up from tier 0 asks for index 0 and the log prints
// index + 1. A bad index or a dead camera gives an empty handle, which SwitchOn ignores.
engine::Handle<engine::VirtualCamera> CameraScroller::TierCamera(int index) const {
  if (index < 0 || index >= static_cast<int>(tierVirtualCameras.size()) || !tierVirtualCameras[index]) {
    engine::Log::Error("CameraScroller: no camera for tier " + std::to_string(index + 1));
    return nullptr;
  }
  return tierVirtualCameras[static_cast<std::size_t>(index)];
}

void CameraScroller::Start() {
  economyController = ServiceLocator::GameServices::GetService<GameEconomy::IGameEconomyController>();
  if (!economyController) {
    engine::Log::Error("CameraScroller: IGameEconomyController is not registered; the view stays on tier 0");
  } else {
    currentTier = economyController->GetCurrentTierIndex();
  }
  // Only tier 0 follows the stage; from tier 1 on, or without an economy, entry 3 is used.
  const int stage = currentTier == 0 && economyController ? economyController->GetCurrentTier()->CurrentStage
                                                          : kLaterTiersStageCamera;
  if (stage >= 0 && stage < static_cast<int>(virtualCameras.size()) && virtualCameras[static_cast<std::size_t>(stage)]) {
    camera = virtualCameras[static_cast<std::size_t>(stage)];
    SwitchOn(camera, true);
  } else {
    engine::Log::Error("CameraScroller: no camera for stage " + std::to_string(stage));
  }
  if (const auto provider = ServiceLocator::GameServices::GetService<IFxConfigProvider>())
    tierTransitionAnimationConfig = provider->TierTransitionAnimationConfig();
  if (!tierTransitionAnimationConfig)
    engine::Log::Error("CameraScroller: no flash configuration (IFxConfigProvider); transitions cut without it");
  // Looking at tier 2 needs the cameras at indexes 0 and 1.
  for (int tier = 0; tier < currentTier; ++tier) SwitchOn(TierCamera(tier), true);
}

void CameraScroller::OnDestroy() {
  // Stops the running sequence, so it does not outlive the scroller.
  if (flash) flash->Kill();
}

void CameraScroller::MoveToNextTier() {
  if (!economyController || currentTier >= economyController->GetCurrentTierIndex()) return;
  const auto next = TierCamera(currentTier);
  // Without a camera the tier stays as it is, so the view and currentTier remain in step.
  if (!next) return;
  SwitchOn(next, true);
  ++currentTier;
}

void CameraScroller::MoveToPreviousTier() {
  if (currentTier <= 0) return;
  // Switches off the camera of the tier being left: from tier 2 that is index 1.
  SwitchOn(TierCamera(currentTier - 1), false);
  --currentTier;
}

void CameraScroller::UpgradeTier() {
  Flash([](CameraScroller& self, int) { self.MoveToNextTier(); }, 0);
}

void CameraScroller::UpgradeStage(int stageId) {
  // The lambda captures nothing, because Flash takes a plain function pointer; the stage travels
  // as the argument.
  Flash(
      [](CameraScroller& self, int stage) {
        if (stage < 0 || stage >= static_cast<int>(self.virtualCameras.size()) ||
            !self.virtualCameras[static_cast<std::size_t>(stage)]) {
          engine::Log::Error("CameraScroller: stage " + std::to_string(stage) + " has no camera; the view stays");
          return;
        }
        self.camera = self.virtualCameras[static_cast<std::size_t>(stage)];
        SwitchOn(self.camera, true);
      },
      stageId);
}

bool CameraScroller::IsFlashing() const { return flash && flash->IsActive(); }

void CameraScroller::Flash(void (*then)(CameraScroller&, int), int argument) {
  // The earlier flash is ended before its sequence is replaced, so two never run on the sprite
  // together.
  if (IsFlashing()) flash->Complete();
  if (!flashSprite || !tierTransitionAnimationConfig) {
    then(*this, argument);
    return;
  }
  // The callback holds a handle, not a bare this, so it does nothing if the scroller is gone by
  // the time the flash ends.
  const engine::Handle<CameraScroller> self = this;
  flash = tierTransitionAnimationConfig->CreateAnimationSequence(nullptr, *flashSprite);
  flash->OnComplete([self, then, argument] {
    if (self) then(*self.Get(), argument);
  });
}

}  // namespace Plumvale2::Fx
