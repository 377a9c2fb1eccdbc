/*
 * Builds the bird's object tree in code and registers that builder as a template. Register stores
 * a callback that runs Build on the root it is given. Build adds the picture, collider and both
 * cargos, then an animator, and hands that animator to LittleBirdGraphics. The birds share one
 * controller, whose two flight clips differ in name and in which cargo they switch on.
 */
#include "features/little_bird/little_bird_template.h"

#include <memory>

#include "engine/animation_clip.h"
#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/box_collider_2d.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/templates.h"
#include "features/little_bird/little_bird_graphics.h"

namespace Plumvale2::LittleBird {

namespace {

constexpr float kBobHeight = 0.35f;

std::shared_ptr<engine::AnimationClip> FlightClip(const char* name, bool hardCurrency) {
  const float t = LittleBirdTemplate::kFlightSeconds;
  auto clip = std::make_shared<engine::AnimationClip>(name, t);
  clip->AddTrack("", engine::AnimatedProperty::LocalPositionX,
                 engine::AnimationCurve::Linear(0, 0, t, LittleBirdTemplate::kFlightDistance));
  engine::AnimationCurve bob;
  // Nine keys, one a second for the 8 second flight: even keys at 0 and odd ones at 0.35, so the
  // bird rises four times and starts and ends at its base height.
  for (int i = 0; i <= 8; ++i) bob.AddKey(t * static_cast<float>(i) / 8, (i % 2 == 0) ? 0 : kBobHeight);
  clip->AddTrack("", engine::AnimatedProperty::LocalPositionY, bob);
  // Each clip sets both cargos at time 0, one on and the other off, so the result does not depend
  // on what was active before.
  clip->AddActiveKey(LittleBirdTemplate::kCargoSC, 0, !hardCurrency);
  clip->AddActiveKey(LittleBirdTemplate::kCargoHC, 0, hardCurrency);
  clip->AddEvent(t, LittleBirdGraphics::kDestroyBirdEvent);
  return clip;
}

std::shared_ptr<const engine::AnimatorController> FlightController() {
  // Built on the first call and then shared. It is const because a change would reach every bird's
  // animator.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter(LittleBirdGraphics::hc, engine::AnimatorParameterType::Trigger)
        .AddParameter(LittleBirdGraphics::sc, engine::AnimatorParameterType::Trigger)
        .AddState("Waiting", std::make_shared<engine::AnimationClip>("Waiting", 1.0f, true))
        .AddState(LittleBirdGraphics::hc, FlightClip("FlyHC", true))
        .AddState(LittleBirdGraphics::sc, FlightClip("FlySC", false))
        .SetDefaultState("Waiting");
    c->AddAnyStateTransition(LittleBirdGraphics::hc).If(LittleBirdGraphics::hc);
    c->AddAnyStateTransition(LittleBirdGraphics::sc).If(LittleBirdGraphics::sc);
    return c;
  }();
  return controller;
}

engine::GameObject* Picture(const char* name, engine::GameObject* parent, const char* sprite, engine::Vector3 at,
                            engine::Vector2 size, int order) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->GetTransform().SetLocalPosition(at);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprite{sprite});
  renderer->SetSize(size);
  renderer->SetSortingOrder(order);
  return go;
}

}  // namespace

void LittleBirdTemplate::Register(const LittleBirdServices& services, engine::Random& random) {
  // The services are copied into the callback, but random is held by reference and used for each
  // bird built later.
  engine::Templates::Register(kTemplateName, [services, &random](engine::GameObject& root) { Build(root, services, random); });
}

void LittleBirdTemplate::Build(engine::GameObject& root, const LittleBirdServices& services, engine::Random& random) {
  engine::GameObject* bird = Picture(kBird, &root, kBirdSprite, {0, 0, 0}, {1.6f, 1.2f}, 20);
  bird->AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 1.4f});
  // Hanging below the bird, the sprite drawn over it.
  Picture(kCargoSC, bird, kCoinSprite, {0.1f, -0.55f, 0}, {0.55f, 0.55f}, 21)->SetActive(false);
  // Both cargos start hidden, so nothing hangs below the bird until a flight clip's first key
  // shows one.
  Picture(kCargoHC, bird, kGemsSprite, {0.1f, -0.55f, 0}, {0.65f, 0.65f}, 21)->SetActive(false);
  auto* animator = bird->AddComponent<engine::Animator>(FlightController());
  bird->AddComponent<LittleBirdGraphics>(animator, services, random);
}

}  // namespace Plumvale2::LittleBird
