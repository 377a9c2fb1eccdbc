#pragma once

#include "engine/animation_event_receiver.h"
#include "engine/collider_pointer_down.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "features/little_bird/little_bird_services.h"

namespace engine {
class Animator;
class Random;
}  // namespace engine

namespace Plumvale2::LittleBird {

// One bird on its way across the game scene (the component sits on the template's child
// "Bird"; its parent is the bird's root). It draws what it carries when it wakes; a press on
// its collider opens "AdBirdPopup" with that reward and takes the bird away. Its flight clip
// ends in the event "DestroyBird".
class LittleBirdGraphics final : public engine::Component,
                                 public engine::IColliderPointerDownHandler,
                                 public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* littleBirdSceneName = "AdBirdPopup";
  static constexpr const char* hc = "HC";
  static constexpr const char* sc = "SC";
  static constexpr const char* kDestroyBirdEvent = "DestroyBird";
  static constexpr float kDrawMin = -10;
  static constexpr float kDrawMax = 10;

  // `random` must outlive the bird (engine::Random::Default() in the game).
  LittleBirdGraphics(engine::Animator* lilBirdAnimator, LittleBirdServices services, engine::Random& random);

  bool IsHc() const { return isHc; }
  // Removes the bird (its parent object) and stops its flying sound; once.
  void DestroyBird();
  // Whether "AdBirdPopup" is open or opening: its record is in the loader from the tap until
  // the popup closes.
  static bool IsPopupOpenOrOpening(const SceneManagement::ISceneLoader& loader);

  void OnColliderPointerDown(engine::Vector2 screenPosition) override;
  void OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::Animator> lilBirdAnimator;
  LittleBirdServices services;
  engine::Random& random;
  bool isHc = false;
  bool destroyed = false;
};

}  // namespace Plumvale2::LittleBird
