/*
 * Ties a collider's registration with Physics2D to its enabled state, and keeps the old layer when
 * given one out of range.
 */
#include "engine/collider_2d.h"

#include <string>

#include "engine/log.h"
#include "engine/physics_2d.h"

namespace engine {

// Repeats the call OnDisable may already have made, so Unregister must accept that.
Collider2D::~Collider2D() { Physics2D::Unregister(this); }

void Collider2D::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Collider2D::SetLayer: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  layer_ = layer;
}

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this); }

}  // namespace engine
