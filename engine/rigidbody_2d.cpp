/*
 * Applies gravity, velocity and spin to the owning object's transform once per update, skipping
 * the writes that would change nothing.
 */
#include "engine/rigidbody_2d.h"

#include "engine/game_object.h"
#include "engine/physics_2d.h"
#include "engine/time.h"

namespace engine {

void Rigidbody2D::Update() {
  const auto dt = static_cast<float>(Time::DeltaTime());
  if (dt <= 0) return;
  // Gravity comes first, so the move below already uses this frame's new velocity.
  if (bodyType_ == RigidbodyType2D::Dynamic) velocity_ += Physics2D::Gravity() * (gravityScale_ * dt);
  Transform& t = gameObject()->GetTransform();
  if (velocity_ != Vector2{}) {
    const Vector3 p = t.Position();
    t.SetPosition({p.x + velocity_.x * dt, p.y + velocity_.y * dt, p.z});
  }
  if (angularVelocity_ != 0) t.SetLocalRotation(t.LocalRotation() + angularVelocity_ * dt);
}

}  // namespace engine
