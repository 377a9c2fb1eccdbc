#include "tree_view/views/coin_text_visual.h"

#include <stop_token>

#include "engine/awaitables.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"
#include "tree_view/pool/object_pool.h"

namespace Plumvale2::Tree {
namespace {

// A coroutine of its own (never a capturing lambda): the handle is a parameter, kept by value.
engine::Task<void> ReturnAfter(engine::Handle<CoinTextVisual> self, float seconds, std::stop_token token) {
  co_await engine::Delay(seconds, engine::TimeKind::Scaled, token);
  if (CoinTextVisual* visual = self.Get()) visual->Destroy();
}

const std::string kEmpty;

}  // namespace

void CoinTextVisual::Awake() { myText = GetComponentInChildren<engine::Text>(true); }

void CoinTextVisual::OnEnable() {
  // Routines stop when the object goes inactive, which cancels the pending return.
  engine::Handle<CoinTextVisual> self(this);
  const float seconds = lifeTime;
  Routines().Start([self, seconds](std::stop_token token) { return ReturnAfter(self, seconds, token); });
}

void CoinTextVisual::LateUpdate() {
  auto* canvas = GetComponent<engine::Canvas>();
  auto* camera = engine::Camera::Main();
  if (canvas != nullptr && camera != nullptr && canvas->WorldCamera() != camera) canvas->SetWorldCamera(camera);
}

void CoinTextVisual::SetTextAndMove(const std::string& text, engine::Vector3 position) {
  if (engine::Text* shown = myText.Get()) shown->SetText(text);
  gameObject()->GetTransform().SetPosition(position);
  LateUpdate();
}

void CoinTextVisual::SetIcon(const engine::Sprite& sprite) {
  if (engine::Image* icon = fruitIcon.Get()) {
    icon->SetSprite(sprite);
    // Without a picture the image would be a plain square.
    icon->SetEnabled(!sprite.Empty());
  }
}

void CoinTextVisual::Destroy() { Tools::ObjectPool::ObjectPool::SendBackToPool(gameObject()); }

const std::string& CoinTextVisual::Shown() const {
  const engine::Text* shown = myText.Get();
  return shown != nullptr ? shown->GetText() : kEmpty;
}

}  // namespace Plumvale2::Tree
