#pragma once

#include "engine/vector.h"

namespace engine {

class GameObject;

// Position, rotation (degrees about the z axis) and scale of an object relative to its parent;
// the hierarchy is the GameObject's. World values compose the parents' 2D transforms, with z
// added along.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& Owner() const { return *owner_; }

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;
  // World scale ignoring rotation shear (the product of the scales up the chain).
  Vector3 LossyScale() const;

  // Local point of this transform to world space, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* Parent() const;

 private:
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Affine Then(const Affine& inner) const;  // this * inner
    Affine Inverse() const;
  };
  Affine Local() const;
  Affine World() const;

  GameObject* owner_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
