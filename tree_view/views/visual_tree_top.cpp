/*
 * Swaps the overseer image on a tree top as the tier's allocation changes, and glides the top to
 * new positions. The set-up and the equip and unequip events all end in AllocateOverseerImage,
 * which clears the place, makes the new image and passes the tier index to the button inside it.
 * Events carry a tier and are compared with the top's own, so the index has to be set before
 * SetupOverseer runs. The glide is a separate coroutine that shares only the transform and the
 * moving flag with the rest.
 */
#include "tree_view/views/visual_tree_top.h"

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "foundation/game_services.h"
#include "overseers/i_overseer_service.h"
#include "overseers/ui/overseer_assign_button.h"
#include "tree_view/views/overseer_allocated_image.h"

namespace Plumvale2::Tree {

namespace Overseers = Plumvale2::OverseerService;
using Overseers::UI::AssignPopup::OverseerAssignButton;

namespace {
// World units. Beyond this check the distance is above zero, so MoveTo can divide by it.
constexpr float kArrivedWithin = 0.001f;
}

// Inside the initialiser the name means the parameter, which hides the field. It is tested before
// it is moved from.
VisualTreeTop::VisualTreeTop(std::shared_ptr<Overseers::IOverseerService> overseerService)
    : overseerService(overseerService ? std::move(overseerService)
                                      : ServiceLocator::GameServices::GetService<Overseers::IOverseerService>()) {
  facesOutwards = false;
}

void VisualTreeTop::Awake() {
  VisualBranch::Awake();
  if (!overseerService) return;
  const auto allocation = overseerService->OverseerTreeAllocation();
  if (!allocation) return;
  // Subscriptions go with the top, so no event reaches a top that is gone.
  equipped = allocation->OnEquippedOverseerInTreeRank().Add(
      [this](const std::string& overseerId, int tier) { OnEquipped(overseerId, tier); });
  unequipped = allocation->OnUnequippedOverseerInTreeRank().Add([this](const std::string&, int tier) { OnUnequipped(tier); });
}

engine::GameObject* VisualTreeTop::OverseerImage() const { return image.Get(); }

// A null collection counts as nothing unlocked, so the top waits for the first unlock.
void VisualTreeTop::SetupOverseer() {
  if (!overseerService) return;
  bool anyUnlocked = false;
  if (const auto collection = overseerService->OverseerCollection())
    for (const auto& [id, overseer] : *collection)
      if (overseer && overseer->Unlocked()) anyUnlocked = true;
  if (anyUnlocked) {
    SetInitialImage();
    return;
  }
  unlocked = overseerService->OnOverseerUnlocked().Add([this](const std::string&) {
    // Listens for one unlock only; after that the equip events keep the image up to date.
    unlocked.Reset();
    SetInitialImage();
  });
}

void VisualTreeTop::SetInitialImage() {
  const auto allocation = overseerService ? overseerService->OverseerTreeAllocation() : nullptr;
  const auto overseer = allocation ? allocation->GetEquippedOverseerAt(tierIndex) : nullptr;
  // With nobody at this tier the name is empty, which asks for the empty place.
  AllocateOverseerImage(overseer ? overseer->Config().AllocatedImagePrefab : std::string());
}

void VisualTreeTop::AllocateOverseerImage(const std::string& imageTemplate) {
  engine::GameObject* place = OverseerPosition.Get();
  if (place == nullptr) {
    engine::Log::Error("Error: OverseerPosition should exist before trying to alocate any image");
    return;
  }
  // Without an empty place to show, the top stays as it is, as at set-up.
  if (imageTemplate.empty() && OverseerEmptyPrefab.empty()) return;
  // Removes every child of the place, not just the image made here, so anything the template put
  // there goes too.
  for (engine::GameObject* child : place->Children()) engine::Object::Destroy(child);
  // Both handles are cleared before the new image is made, so a failed Instantiate leaves them
  // null.
  image.Reset();
  assignButton.Reset();
  engine::GameObject* made = engine::Templates::Instantiate(imageTemplate.empty() ? OverseerEmptyPrefab : imageTemplate, place);
  if (made == nullptr) return;
  made->GetTransform().SetLocalPosition({});
  image = made;
  OverseerAssignButton* button = nullptr;
  if (auto* allocated = made->GetComponent<OverseerAllocatedImage>()) button = allocated->assignButton.Get();
  // Used when the image has no OverseerAllocatedImage, or has one whose button is not set. An
  // image with no button at all still shows.
  if (button == nullptr) button = made->GetComponentInChildren<OverseerAssignButton>(true);
  if (button == nullptr) return;
  if (imageTemplate.empty())
    button->SetAssignState();
  else
    button->SetSwitchState();
  button->SetTierIndex(tierIndex);
  assignButton = button;
}

void VisualTreeTop::OnEquipped(const std::string& overseerId, int tier) {
  if (tier != tierIndex || !overseerService) return;
  const auto collection = overseerService->OverseerCollection();
  const auto overseer = collection ? (*collection)[overseerId] : nullptr;
  if (overseer) AllocateOverseerImage(overseer->Config().AllocatedImagePrefab);
}

void VisualTreeTop::OnUnequipped(int tier) {
  if (tier == tierIndex) AllocateOverseerImage({});
}

void VisualTreeTop::AnimateTreeTop(engine::Vector3 target) {
  SetTrigger("AnimateMoveUp");
  // Ends every routine of this component, not only an earlier glide, so two moves never pull at
  // the transform together.
  Routines().StopAll();
  engine::Handle<VisualTreeTop> self(this);
  Routines().Start([self, target](std::stop_token token) { return MoveTo(self, target, token); });
}

// Static, with its arguments by value: the coroutine keeps its own copies and needs neither the
// lambda nor a raw pointer to the top across a wait.
engine::Task<void> VisualTreeTop::MoveTo(engine::Handle<VisualTreeTop> self, engine::Vector3 target, std::stop_token token) {
  for (;;) {
    // Looked up again after each wait, as the top may have been destroyed in between.
    VisualTreeTop* top = self.Get();
    if (top == nullptr) co_return;
    engine::Transform& t = top->gameObject()->GetTransform();
    const engine::Vector3 from = t.Position();
    const engine::Vector3 toTarget = target - from;
    const float distance = toTarget.Magnitude();
    if (distance <= kArrivedWithin) {
      t.SetPosition(target);
      top->moving = false;
      co_return;
    }
    top->moving = true;
    // Each frame's own time: a move begun in a frame of no time still arrives.
    const float step = top->AnimationSpeed * static_cast<float>(engine::Time::DeltaTime());
    // At speed 2 a 0.02 s frame gives a step of 0.04; with 3 units to go, the top moves 0.04 / 3
    // of the way. A step that would overshoot lands on the target, and the next pass then clears
    // the moving flag.
    t.SetPosition(step >= distance ? target : from + toTarget * (step / distance));
    co_await engine::NextFrame(token);
  }
}

}  // namespace Plumvale2::Tree
