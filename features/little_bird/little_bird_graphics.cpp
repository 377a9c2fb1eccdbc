/*
 * Carries one bird from waking to removal. Awake settles the kind of reward and the matching
 * animation; a press hands that kind to the popup scene and removes the bird, while the flight
 * clip's event removes it without a popup. Both paths meet in DestroyBird, whose flag also makes
 * later presses do nothing.
 */
#include "features/little_bird/little_bird_graphics.h"

#include <memory>
#include <utility>

#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "engine/animator.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "features/little_bird/little_bird_analytics.h"
#include "features/little_bird/little_bird_popup_arguments.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::LittleBird {

LittleBirdGraphics::LittleBirdGraphics(engine::Animator* lilBirdAnimator, LittleBirdServices services,
                                       engine::Random& random)
    : lilBirdAnimator(lilBirdAnimator), services(std::move(services)), random(random) {}

void LittleBirdGraphics::Awake() {
  // The bounds lie evenly around zero and zero counts as hard currency: a draw of -0.5 gives "SC",
  // 0 or 3.2 gives "HC".
  isHc = random.Range(kDrawMin, kDrawMax) >= 0;
  if (auto* animator = lilBirdAnimator.Get()) animator->SetTrigger(isHc ? hc : sc);
}

bool LittleBirdGraphics::IsPopupOpenOrOpening(const SceneManagement::ISceneLoader& loader) {
  // Both tests are needed: the arguments cover the time before the scene has loaded, and the scene
  // test covers closing, when the arguments are dropped first.
  return loader.GetSceneArguments(littleBirdSceneName) != nullptr || loader.IsSceneLoaded(littleBirdSceneName);
}

void LittleBirdGraphics::OnColliderPointerDown(engine::Vector2 screenPosition) {
  if (destroyed) return;
  if (auto* events = engine::EventSystem::Current(); events != nullptr && events->IsPointerOverUI(screenPosition))
    return;
  if (!services.sceneLoader) {
    engine::Log::Error("LittleBird: no ISceneLoader; the bird cannot open its popup.");
    return;
  }
  // A second bird tapped while one popup is open or opening: it flies on.
  if (IsPopupOpenOrOpening(*services.sceneLoader)) return;
  services.sceneLoader->LoadScene(littleBirdSceneName, engine::LoadMode::Additive,
                                  std::make_shared<LittleBirdPopupArguments>(isHc));
  DestroyBird();
  if (services.analytics) Analytics::LittleBirdAnalytics::LogBirdClicked(*services.analytics);
}

void LittleBirdGraphics::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == kDestroyBirdEvent) DestroyBird();
}

void LittleBirdGraphics::DestroyBird() {
  if (destroyed) return;
  destroyed = true;
  engine::GameObject* parent = gameObject()->Parent();
  // services is read after this call, here and in OnColliderPointerDown, so the component must
  // still exist when Destroy returns.
  engine::Object::Destroy(parent != nullptr ? parent : gameObject());
  if (services.audio) services.audio->StopAudio(Audio::SoundNames::SFX_LILBIRD_FLYING);
}

}  // namespace Plumvale2::LittleBird
