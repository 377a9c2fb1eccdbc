/*
 * Sends birds across the game scene on a timer. Build registers the bird template before adding
 * the component, because SpawnBird instantiates it by name; Start then launches one routine that
 * waits, tries and repeats until it is stopped or the spawner is gone. Timed birds pass the
 * conditions in TryToSpawnBird, while SpawnNow goes straight to SpawnBird.
 */
#include "features/little_bird/little_bird_spawner.h"

#include <utility>

#include "ads/i_ads_service.h"
#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "economy/i_game_economy_controller.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "features/little_bird/little_bird_template.h"

namespace Plumvale2::LittleBird {

LittleBirdSpawner::LittleBirdSpawner(LittleBirdServices services, std::optional<Configs::LittleBirdConfig> config,
                                     engine::Random& random)
    : services(std::move(services)), config(std::move(config)), random(random) {
  // Without "this->" the name would mean the parameter, which has already been moved from.
  if (this->config) spawnTime = this->config->GapBetweenBirds;
}

LittleBirdSpawner* LittleBirdSpawner::Build(engine::GameObject& parent, engine::Vector3 localPosition,
                                            const LittleBirdServices& services, engine::Random& random) {
  LittleBirdTemplate::Register(services, random);
  engine::GameObject* go = engine::GameObject::Create("LittleBirdSpawner", &parent);
  go->GetTransform().SetLocalPosition(localPosition);
  return go->AddComponent<LittleBirdSpawner>(services, Configs::LittleBirdConfig::Load(), random);
}

void LittleBirdSpawner::Start() {
  if (!config) return;  // Load said why
  if (!services.economy || !services.ads) {
    engine::Log::Error("LittleBirdSpawner: no IGameEconomyController or IAdsService; no bird flies.");
    return;
  }
  engine::Handle<LittleBirdSpawner> self(this);
  const double seconds = spawnTime;
  // The routine takes a handle and its own copy of the seconds, so it needs no live spawner while
  // it sleeps.
  Routines().Start([self, seconds](std::stop_token token) { return SpawnRoutine(self, seconds, std::move(token)); });
}

engine::Task<void> LittleBirdSpawner::SpawnRoutine(engine::Handle<LittleBirdSpawner> spawner, double seconds,
                                                   std::stop_token token) {
  while (!token.stop_requested()) {
    // The wait comes first: with a gap of 30 the tries fall at about 30, 60 and 90 seconds, none
    // at the start.
    co_await engine::Delay(seconds, engine::TimeKind::Scaled, token);
    // Looked up again after each wait, as the spawner may have been destroyed meanwhile.
    LittleBirdSpawner* self = spawner.Get();
    if (self == nullptr) co_return;
    self->TryToSpawnBird();
  }
}

void LittleBirdSpawner::TryToSpawnBird() {
  if (!services.ads || !services.economy) return;
  if (services.ads->HasRewardedVideo() && services.economy->GetActiveBranches().size() > 1) SpawnBird();
}

void LittleBirdSpawner::SpawnBird() {
  engine::GameObject* bird = engine::Templates::Instantiate(LittleBirdTemplate::kTemplateName, gameObject());
  if (bird == nullptr) return;
  // The bird is a child of the spawner, but its place is set in world space: x and y are the
  // spawner's, z is replaced by kBirdZ.
  const engine::Vector3 at = gameObject()->GetTransform().Position();
  bird->GetTransform().SetPosition({at.x, at.y, kBirdZ});
  if (services.audio) services.audio->PlayAudio(Audio::SoundNames::SFX_LILBIRD_FLYING, true, false);
}

}  // namespace Plumvale2::LittleBird
