/*
 * Turns clicks on the two arrows into OnChangeTier events and shows or hides both arrows together.
 * The controller listens to that event and decides the visibility; this view holds no tier state.
 */
#include "hud/bars/right_hud.h"

#include "hud/bars/right_hud_controller.h"

namespace Plumvale2::Hud {

// The controller gets a reference to a half-built object here, so its constructor may store it but
// not call it.
RightHud::RightHud(References references)
    : upButton(references.UpButton),
      downButton(references.DownButton),
      controller(std::make_unique<Controllers::RightHudController>(*this)) {}

RightHud::~RightHud() = default;

void RightHud::Start() {
  // The click callbacks hold a handle instead of a raw pointer, so a click after the bar is gone
  // does nothing.
  const engine::Handle<RightHud> self(this);
  if (engine::Button* up = upButton.Get())
    upClick = up->onClick.Add([self] {
      if (RightHud* hud = self.Get()) hud->MoveToUpperTier();
    });
  if (engine::Button* down = downButton.Get())
    downClick = down->onClick.Add([self] {
      if (RightHud* hud = self.Get()) hud->MoveToTierBelow();
    });
  controller->Init();
}

void RightHud::OnDestroy() {
  upClick.Reset();
  downClick.Reset();
  OnChangeTier.Clear();
  controller->Destroy();
}

void RightHud::SetVisible(bool visible) {
  // Switches the buttons' own objects, not this component's, so the bar keeps running while its
  // arrows are hidden.
  if (engine::Button* up = upButton.Get()) up->gameObject()->SetActive(visible);
  if (engine::Button* down = downButton.Get()) down->gameObject()->SetActive(visible);
}

void RightHud::MoveToUpperTier() { OnChangeTier.Invoke(TierMovement::Up); }

void RightHud::MoveToTierBelow() { OnChangeTier.Invoke(TierMovement::Down); }

}  // namespace Plumvale2::Hud
