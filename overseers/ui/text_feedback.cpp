/*
 * Shows one rising text and then removes its object. TriggerFeedback sets the label, starts the
 * animation, and launches a tween and a delayed destruction that both last fadeTime. Because the
 * object is gone afterwards, each text needs its own copy.
 */
#include "overseers/ui/text_feedback.h"

#include <stop_token>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/task.h"
#include "engine/tweens.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

namespace {

// Takes a handle because the object may be destroyed elsewhere during the wait; Get then returns
// null and nothing is left to do.
engine::Task<void> DestroyAfter(engine::Handle<engine::GameObject> target, float seconds, std::stop_token token) {
  co_await engine::Delay(seconds, engine::TimeKind::Scaled, token);
  if (auto* go = target.Get()) engine::Object::Destroy(go);
}

}  // namespace

void TextFeedback::TriggerFeedback(const std::string& text) {
  shown = text;
  if (auto* l = label.Get()) l->SetText(text);
  if (auto* a = animator.Get()) a->SetTrigger("In");
  engine::RectTransform* rt = engine::RectTransform::Of(gameObject());
  const engine::Vector2 from = rt->AnchoredPosition();
  engine::Handle<engine::RectTransform> handle(rt);
  // The tween can outlive the transform, so both callbacks test the handle before they use it.
  engine::Tweens::To([handle, from] { return handle ? handle->AnchoredPosition() : from; },
                     [handle](engine::Vector2 v) {
                       if (handle) handle->SetAnchoredPosition(v);
                     },
                     engine::Vector2{from.x, from.y + kRiseDistance}, fadeTime);
  engine::Handle<engine::GameObject> self(gameObject());
  const float seconds = fadeTime;
  Routines().Start([self, seconds](std::stop_token token) { return DestroyAfter(self, seconds, token); });
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
