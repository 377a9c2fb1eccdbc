/*
 * Carries touches from a branch on screen to the economy and shows the economy's answers. Start
 * hooks the touch receiver to HandleTouch, which records the finger's position and then runs
 * OnReceiveTouch; money shown afterwards through TriggerFXCurrencyFeedback appears at that
 * recorded point. Fruit takes a separate path: InitProductSlots and AddNewProduct both go through
 * PlaceProduct, which hangs a pool copy in a slot and ties it to its product, and
 * ReturnProductsToPool sends the copies back.
 */
#include "tree_view/views/visual_branch.h"

#include <cmath>

#include "economy/branch_product.h"
#include "economy/i_branch_product.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "foundation/currency_abbreviator.h"
#include "tree_view/input/touch_receiver.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/views/branch_particle_spawner.h"
#include "tree_view/views/coin_text_visual.h"
#include "tree_view/views/visual_branch_product.h"

namespace Plumvale2::Tree {

using Tools::ObjectPool::ObjectPool;

void VisualBranch::Awake() { animator = GetComponent<engine::Animator>(); }

void VisualBranch::Start() {
  FaceOutwards();
  if (Input::TouchReceiver* receiver = TouchReceiver.Get()) {
    engine::Handle<VisualBranch> self(this);
    // The callback holds a handle instead of a bare this, so a touch that arrives after the view
    // is gone finds null and does nothing.
    receiver->OnTouch = [self](const engine::Finger& finger) {
      if (VisualBranch* view = self.Get()) view->HandleTouch(finger);
    };
  }
}

void VisualBranch::FaceOutwards() const {
  if (!facesOutwards) return;
  engine::Transform& t = gameObject()->GetTransform();
  engine::Vector3 scale = t.LocalScale();
  const bool left = t.LocalPosition().x < 0;
  // Flips only when the sign and the side disagree, so the call can be repeated: at x = -2 a scale
  // of 1 becomes -1, and the next call leaves it. Both Start and GetUpgradeButtonPosition rely on
  // that.
  if ((scale.x < 0) != left) {
    scale.x = -scale.x;
    t.SetLocalScale(scale);
  }
}

void VisualBranch::SetTrigger(const char* trigger) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void VisualBranch::PlayInAnimation() { SetTrigger("AnimateIn"); }
void VisualBranch::PlayIdleAnimation() { SetTrigger("AnimateIdle"); }

engine::Vector3 VisualBranch::GetUpgradeButtonPosition() const {
  // The builder asks before the first frame, once it has placed the branch.
  FaceOutwards();
  const engine::GameObject* anchor = UpgradeButtonPosition.Get();
  return anchor != nullptr ? anchor->GetTransform().Position() : gameObject()->GetTransform().Position();
}

void VisualBranch::HandleTouch(const engine::Finger& finger) {
  const engine::Vector3 own = gameObject()->GetTransform().Position();
  engine::Vector2 world = own.XY();
  if (const engine::Camera* camera = engine::Camera::Main()) {
    // Depth from the camera to the branch's plane: with the camera at z = -10 and the branch at 0
    // it is 10. Without a main camera the branch's own position stands in for the touch point.
    const float distance = own.z - camera->gameObject()->GetTransform().Position().z;
    world = camera->ScreenToWorldPoint({finger.ScreenPosition.x, finger.ScreenPosition.y, distance}).XY();
  }
  // The position is stored before the action runs, because the action may ask for the money text
  // at once and that reads LastTouchPositionAtWorld.
  touched = true;
  lastTouchPositionAtWorld = world;
  lastTouchPosition = {finger.ScreenPosition.x, finger.ScreenPosition.y, 0};
  if (OnReceiveTouch) OnReceiveTouch();
  SetTrigger("AnimateBranchTouch");
}

engine::Vector2 VisualBranch::LastTouchPositionAtWorld() const {
  return touched ? lastTouchPositionAtWorld : gameObject()->GetTransform().Position().XY();
}

void VisualBranch::TriggerFXCurrencyFeedback(double amount) {
  const engine::Vector2 at = LastTouchPositionAtWorld();
  if (BranchParticleSpawner* spawner = ParticleSpawner.Get()) spawner->Spawn({at.x, at.y, 0});
  engine::GameObject* copy = ObjectPool::GetFromPool(ProfitFeedbackPrefab, true);
  if (copy == nullptr) return;  // the pool has said why
  if (auto* text = copy->GetComponent<CoinTextVisual>())
    text->SetTextAndMove(Utils::CurrencyAbbreviator::Abbreviate(amount), {at.x, at.y, gameObject()->GetTransform().Position().z});
}

void VisualBranch::TriggerFXCurrencyAddedFeedback(double amount) {
  engine::GameObject* copy = ObjectPool::GetFromPool(CurrencyAddedFeedbackPrefab, true);
  if (copy == nullptr) return;
  if (auto* text = copy->GetComponent<CoinTextVisual>())
    text->SetTextAndMove(Utils::CurrencyAbbreviator::Abbreviate(amount), GetUpgradeButtonPosition());
  if (auto* a = copy->GetComponent<engine::Animator>()) a->SetTrigger("In");
}

void VisualBranch::PlaceProduct(engine::GameObject& slot, IBranchProduct& product) {
  engine::GameObject* copy = ObjectPool::GetFromPool(product.Prefab(), true);
  if (copy == nullptr) return;
  auto* view = copy->GetComponent<VisualBranchProduct>();
  // A copy without the fruit view cannot be used here, so it goes straight back instead of staying
  // out of the pool.
  if (view == nullptr) {
    ObjectPool::SendBackToPool(copy);
    return;
  }
  copy->SetParent(&slot);
  copy->GetTransform().SetLocalPosition({});
  copy->GetTransform().SetLocalRotation(0);
  view->Init(ProductConfig, product.Amount());
  product.SetVisualProduct(engine::Handle<IBranchProductView>(view));
}

void VisualBranch::InitProductSlots(const std::vector<std::shared_ptr<BranchProduct>>& products) {
  // Product i belongs to slot i; the shorter list ends the loop, and a null slot or product leaves
  // a gap instead of shifting the rest.
  for (std::size_t i = 0; i < products.size() && i < productsSlotsPositions.size(); ++i) {
    engine::GameObject* slot = productsSlotsPositions[i].Get();
    if (slot != nullptr && products[i]) PlaceProduct(*slot, *products[i]);
  }
}

void VisualBranch::AddNewProduct(const std::shared_ptr<IBranchProduct>& product) {
  if (!product) return;
  for (const auto& handle : productsSlotsPositions) {
    engine::GameObject* slot = handle.Get();
    // A slot counts as free when it has no children, so the copy PlaceProduct parents there marks
    // it taken. With every slot full the product gets no picture.
    if (slot == nullptr || slot->ChildCount() > 0) continue;
    PlaceProduct(*slot, *product);
    return;
  }
}

void VisualBranch::ReturnProductsToPool() {
  for (const auto& handle : productsSlotsPositions) {
    engine::GameObject* slot = handle.Get();
    if (slot == nullptr) continue;
    for (engine::GameObject* child : slot->Children()) {
      // Fruit leaves through its own Destroy, which takes off its touch handler and switches its
      // collider off first.
      if (auto* fruit = child->GetComponent<VisualBranchProduct>())
        fruit->Destroy();
      else
        ObjectPool::SendBackToPool(child);
    }
  }
}

}  // namespace Plumvale2::Tree
