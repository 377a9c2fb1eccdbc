/*
 * Keeps one particle object and reuses it for every burst, moving it before it emits.
 */
#include "tree_view/views/branch_particle_spawner.h"

#include "engine/game_object.h"
#include "engine/particle_emitter.h"
#include "engine/templates.h"

namespace Plumvale2::Tree {

void BranchParticleSpawner::Awake() {
  // Without a template, or if none could be made, the handle stays empty and Spawn does nothing.
  if (Prefab.empty()) return;
  engine::GameObject* made = engine::Templates::Instantiate(Prefab, gameObject());
  if (made == nullptr) return;
  made->GetTransform().SetLocalPosition({});
  particle = made;
}

void BranchParticleSpawner::Spawn(engine::Vector3 position) {
  engine::GameObject* go = particle.Get();
  if (go == nullptr) return;
  go->GetTransform().SetPosition(position);
  if (auto* emitter = go->GetComponent<engine::ParticleEmitter>()) emitter->Emit();
}

}  // namespace Plumvale2::Tree
