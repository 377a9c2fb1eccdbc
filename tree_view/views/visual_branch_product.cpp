/*
 * Runs one fruit from the pool, through its time on the branch, and back. Init prepares a copy for
 * its product; a touch then runs OnReceiveTouch once, and Drop or Collect plays out what follows.
 * Collect only starts an animation, whose end event calls Destroy, so a collected fruit goes back
 * when that event arrives. Destroy resets the touch handler and collider before handing the copy
 * over, and OnEnable puts the handler on again at the next use.
 */
#include "tree_view/views/visual_branch_product.h"

#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/rigidbody_2d.h"
#include "engine/text.h"
#include "foundation/game_services.h"
#include "tree_view/input/touch_receiver.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/views/coin_text_visual.h"
#include "tree_view/views/tree_view_animations.h"

namespace Plumvale2::Tree {

using Tools::ObjectPool::ObjectPool;

void VisualBranchProduct::Awake() { animator = GetComponent<engine::Animator>(); }

void VisualBranchProduct::Start() {
  audioService = ServiceLocator::GameServices::GetService<KxAudioService::IAudioService>();
}

// On every enabling rather than once at Start: Reset takes the handler off, and a copy comes
// back from the pool enabled again.
void VisualBranchProduct::OnEnable() {
  if (Input::TouchReceiver* receiver = touchReceiver.Get()) {
    engine::Handle<VisualBranchProduct> self(this);
    receiver->OnTouch = [self](const engine::Finger&) {
      if (VisualBranchProduct* view = self.Get()) view->HandleTouch();
    };
  }
}

void VisualBranchProduct::HandleTouch() {
  if (!OnReceiveTouch) return;
  // Each action is good for one touch. It is moved out and the member cleared before the call, so
  // a second touch finds nothing to run and an action that sets a new one does not have it wiped.
  auto action = std::move(OnReceiveTouch);
  OnReceiveTouch = nullptr;
  action();
}

void VisualBranchProduct::Init(std::shared_ptr<const BranchProductConfig> config, int stackedAmount) {
  StackAmount(stackedAmount);
  if (engine::Animator* a = animator.Get()) a->SetTrigger(ResetTrigger);
  productConfig = std::move(config);
}

void VisualBranchProduct::StackAmount(int amount) {
  if (amount < 2) return;
  if (engine::Text* text = multiplier.Get()) {
    text->SetText(std::to_string(amount));
    text->gameObject()->SetActive(true);
  }
  if (engine::GameObject* stack = stackedProducts.Get()) stack->SetActive(true);
}

void VisualBranchProduct::Drop() {
  engine::GameObject* go = gameObject();
  // Read while the fruit still hangs in its slot and written back after it is detached, so it
  // falls from where it was seen.
  const engine::Vector3 where = go->GetTransform().Position();
  go->SetParent(nullptr);
  go->GetTransform().SetPosition(where);
  if (engine::Animator* a = animator.Get()) a->SetTrigger(Fall);
  SetColliderOn(true);
  if (engine::Rigidbody2D* body = rb.Get()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void VisualBranchProduct::Collect() {
  // The service is fetched in Start, so a fruit collected before then makes no sound but still
  // plays its animation.
  if (audioService) audioService->PlayAudio(Plumvale2::Audio::SoundNames::SFX_COLLECT_FRUIT, false, false);
  if (engine::Animator* a = animator.Get()) a->SetTrigger(CollectTrigger);
}

void VisualBranchProduct::DisplayGeneratedProfit(double) {
  // The pool logs a template it cannot give; the "+1" is then simply not shown.
  engine::GameObject* copy = ObjectPool::GetFromPool(ProductProfitText, true);
  if (copy == nullptr) return;
  auto* text = copy->GetComponent<CoinTextVisual>();
  if (text == nullptr) return;
  if (productConfig) text->SetIcon(engine::Sprite{productConfig->icon});
  text->SetTextAndMove("+1", gameObject()->GetTransform().Position());
}

void VisualBranchProduct::Reset() {
  if (Input::TouchReceiver* receiver = touchReceiver.Get()) receiver->OnTouch = nullptr;
  SetColliderOn(false);
}

void VisualBranchProduct::Destroy() {
  Reset();
  ObjectPool::SendBackToPool(gameObject());
}

void VisualBranchProduct::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == TreeViewAnimations::kCollectEndEvent) Destroy();
}

void VisualBranchProduct::SetColliderOn(bool on) {
  if (engine::GameObject* collider = Collider.Get()) collider->SetActive(on);
}

}  // namespace Plumvale2::Tree
