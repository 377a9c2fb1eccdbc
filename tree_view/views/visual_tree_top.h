#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "engine/vector.h"
#include "tree_view/views/visual_branch.h"

namespace engine {
class GameObject;
}
namespace Plumvale2::OverseerService {
class IOverseerService;
}
namespace Plumvale2::OverseerService::UI::AssignPopup {
class OverseerAssignButton;
}

namespace Plumvale2::Tree {

// The top of a tier: a branch that pays on touch, carries the next tier's attach point, glides up
// as the tier grows, and shows the overseer working on its tier on its plinth (or the empty place
// with the assign button). It follows the overseer allocation while it lives.
class VisualTreeTop : public VisualBranch {
 public:
  // Null: the IOverseerService of the service locator (none: no image is ever shown).
  explicit VisualTreeTop(std::shared_ptr<OverseerService::IOverseerService> overseerService = nullptr);

  // The template's parts.
  engine::Handle<engine::GameObject> connectionPosition;
  engine::Handle<engine::GameObject> OverseerPosition;
  std::string OverseerEmptyPrefab;
  float AnimationSpeed = 1;  // world units per second

  void SetTierIndex(int index) { tierIndex = index; }
  int GetTierIndex() const { return tierIndex; }
  // The button inside the current image; null without one.
  OverseerService::UI::AssignPopup::OverseerAssignButton* AssignButton() const { return assignButton.Get(); }
  // The current image; null without one.
  engine::GameObject* OverseerImage() const;

  // Shows the tier's overseer at once when any overseer is unlocked, else at the first unlock.
  void SetupOverseer();
  // Glides to `target` (world) by AnimationSpeed per second of each frame, landing exactly on
  // it; a new move replaces the one under way.
  void AnimateTreeTop(engine::Vector3 target);
  bool IsMoving() const { return moving; }

 protected:
  void Awake() override;

 private:
  static engine::Task<void> MoveTo(engine::Handle<VisualTreeTop> self, engine::Vector3 target, std::stop_token token);

  void SetInitialImage();
  // Empty: the empty place, when the template names one.
  void AllocateOverseerImage(const std::string& imageTemplate);
  void OnEquipped(const std::string& overseerId, int tier);
  void OnUnequipped(int tier);

  std::shared_ptr<OverseerService::IOverseerService> overseerService;
  int tierIndex = -1;
  engine::Handle<OverseerService::UI::AssignPopup::OverseerAssignButton> assignButton;
  engine::Handle<engine::GameObject> image;
  bool moving = false;
  engine::Subscription equipped, unequipped, unlocked;
};

}  // namespace Plumvale2::Tree
