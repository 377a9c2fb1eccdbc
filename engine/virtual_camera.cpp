/*
 * Keeps the list of enabled virtual cameras and works out where each one places the view.
 */
#include "engine/virtual_camera.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {
namespace {

struct Registry {
  std::vector<VirtualCamera*> live;
  std::uint64_t nextOrder = 1;
};

// Never deleted, so cameras destroyed during program exit can still reach it.
Registry& R() {
  static Registry* registry = new Registry();
  return *registry;
}

}  // namespace

VirtualCamera::~VirtualCamera() { std::erase(R().live, this); }

void VirtualCamera::OnEnable() {
  // Removed first, so a camera is listed once at most and enabling it again moves it to the end.
  std::erase(R().live, this);
  activationOrder_ = R().nextOrder++;
  R().live.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(R().live, this); }

const std::vector<VirtualCamera*>& VirtualCamera::Live() { return R().live; }

Vector3 VirtualCamera::ViewPosition() const {
  const Vector3 own = gameObject()->GetTransform().Position();
  const GameObject* target = follow_.Get();
  if (target == nullptr) return own;
  const Vector3 p = target->GetTransform().Position();
  // Depth stays this object's own; only x and y follow the target.
  return {p.x + followOffset_.x, p.y + followOffset_.y, own.z};
}

}  // namespace engine
