#pragma once

#include "engine/component.h"
#include "engine/vector.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic };

// A point body that moves its object. Each Update, with the frame's scaled time dt (so it stops
// while the time scale is 0): a dynamic body gains Physics2D::Gravity() * GravityScale() * dt of
// velocity, then every body moves by velocity * dt and turns by angular velocity * dt
// (semi-implicit Euler). A kinematic body keeps its velocity and ignores gravity. Nothing
// collides: colliders only answer queries.
class Rigidbody2D : public Component {
 public:
  RigidbodyType2D BodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type) { bodyType_ = type; }
  bool IsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  // World units per second.
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
  // Default 1.
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale) { gravityScale_ = scale; }

 protected:
  void Update() override;

 private:
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_;
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
};

}  // namespace engine
