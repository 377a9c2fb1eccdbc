/*
 * Composes 2D affine transforms up the parent chain to turn local values into world values and
 * back. Local() builds one level's matrix, World() folds in the ancestors', and the point
 * conversions apply that result or its inverse. Nothing is cached, so each query walks the chain
 * and sees the latest local values.
 */
#include "engine/transform.h"

#include <cmath>
#include <numbers>

#include "engine/game_object.h"

namespace engine {

// The inner transform acts on a point first, then this one; swapping them gives another result
// once rotation or scale is involved.
Transform::Affine Transform::Affine::Then(const Affine& in) const {
  Affine r;
  r.a = a * in.a + c * in.b;
  r.b = b * in.a + d * in.b;
  r.c = a * in.c + c * in.d;
  r.d = b * in.c + d * in.d;
  r.tx = a * in.tx + c * in.ty + tx;
  r.ty = b * in.tx + d * in.ty + ty;
  r.tz = in.tz + tz;
  return r;
}

Transform::Affine Transform::Affine::Inverse() const {
  const float det = a * d - b * c;
  Affine r;
  if (det == 0) return r;  // a zero scale has no inverse; identity keeps callers finite
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // Undoes the translation in the inverted axes, so it needs r.a to r.d already set.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

Transform::Affine Transform::Local() const {
  const float radians = localRotation_ * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  Affine m;
  // Scale comes before rotation: 90 degrees with scale 2 gives a = 0, b = 2, c = -2, d = 0, which
  // takes (1, 0) to (0, 2).
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.tz = localPosition_.z;
  return m;
}

Transform::Affine Transform::World() const {
  Affine m = Local();
  for (Transform* p = Parent(); p; p = p->Parent()) m = p->Local().Then(m);
  return m;
}

Transform* Transform::Parent() const {
  GameObject* parent = owner_->Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
  const Affine w = World();
  return {w.tx, w.ty, w.tz};
}

void Transform::SetPosition(Vector3 world) {
  Transform* parent = Parent();
  // The local position lives in the parent's space, so this object's own rotation and scale play
  // no part.
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const {
  float total = 0;
  // The sum is not wrapped: 350 under 20 gives 370.
  for (const Transform* t = this; t; t = t->Parent()) total += t->localRotation_;
  return total;
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = Parent(); p; p = p->Parent()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return World().Apply(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return World().Inverse().Apply(world); }

}  // namespace engine
