/*
 * Keeps a button's interactable state in line with whether its overseer can level up, and turns a
 * press into a LevelUp call. Credit and record events only set a dirty flag, which Update turns
 * into a single Refresh, so a level-up that changes three credits leads to one check instead of
 * three.
 */
#include "overseers/ui/overseer_level_up_button.h"

#include <stdexcept>

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

OverseerLevelUpButton::OverseerLevelUpButton(std::shared_ptr<KorvixGames::ICredits> credits,
                                             std::shared_ptr<IOverseerLevelUpService> levelUpService,
                                             std::shared_ptr<IOverseerCollection> collection, engine::Button* button)
    : credits(std::move(credits)),
      levelUpService(std::move(levelUpService)),
      collection(std::move(collection)),
      button(button) {}

void OverseerLevelUpButton::Awake() {
  if (credits) creditChanged = credits->CreditChangedEvent().Add([this](const std::string&) { isButtonStateDirty = true; });
  if (auto* b = button.Get()) click = b->onClick.Add([this] { Press(); });
}

void OverseerLevelUpButton::Setup(const std::string& overseerId) {
  if (alreadySetup) throw std::logic_error("Button should not be setup a second time");
  overseerInfo = collection ? (*collection)[overseerId] : nullptr;
  if (overseerInfo) recordUpdated = overseerInfo->Updated().Add([this] { isButtonStateDirty = true; });
  // Sets the state right away instead of leaving it to the next Update.
  Refresh();
  alreadySetup = true;
}

void OverseerLevelUpButton::Refresh() {
  // Cleared before the check, so a change raised during it marks the button again and is not lost.
  isButtonStateDirty = false;
  if (auto* b = button.Get())
    b->SetInteractable(overseerInfo && levelUpService && levelUpService->CanLevelUp(overseerInfo->Id()));
}

void OverseerLevelUpButton::Update() {
  if (isButtonStateDirty) Refresh();
}

void OverseerLevelUpButton::Press() {
  if (!overseerInfo || !levelUpService) return;
  levelUpService->LevelUp(overseerInfo->Id());
  // Asks for a new check even if the level-up raised no event.
  isButtonStateDirty = true;
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
