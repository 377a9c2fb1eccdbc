/*
 * Registers, under their names, the builders for the tree's objects: branches, the tree top,
 * fruit, floating texts, touch particles and overseer images. A builder receives an empty root,
 * adds components and named children to it, and writes the references into the view component so
 * that the view need not search for them. Feedback objects are passed to the views as template
 * names, so those names have to be registered as well. Child names are shared with the animation
 * clips, which find their targets by them. Names lists the same set that Register fills, and the
 * two have to be changed together.
 */
#include "tree_view/views/tree_view_templates.h"

#include <array>

#include "engine/animator.h"
#include "engine/box_collider_2d.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/particle_emitter.h"
#include "engine/rect_transform.h"
#include "engine/rigidbody_2d.h"
#include "engine/sprite_renderer.h"
#include "engine/templates.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "overseers/overseer_config_loader.h"
#include "overseers/ui/overseer_assign_button.h"
#include "overseers/ui/overseer_branch_feedback.h"
#include "tree_view/input/touch_receiver.h"
#include "tree_view/views/branch_particle_spawner.h"
#include "tree_view/views/coin_text_visual.h"
#include "tree_view/views/overseer_allocated_image.h"
#include "tree_view/views/tree_view_animations.h"
#include "tree_view/views/visual_branch.h"
#include "tree_view/views/visual_branch_product.h"
#include "tree_view/views/visual_tree_top.h"

namespace Plumvale2::Tree {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using T = TreeViewTemplates;

// World units per picture unit. Points and sizes measured on a picture are multiplied by it, while
// colliders, texts and canvases below are given in world units directly.
constexpr float U = 1 / TreeViewTemplates::kPixelsPerUnit;

// A picture point (y down from the top) relative to a pivot point of the same picture, in world
// units with y up.
Vector3 FromPivot(Vector2 point, Vector2 pivot) { return {(point.x - pivot.x) * U, (pivot.y - point.y) * U, 0}; }

// The position is relative to the parent, so the child follows the parent's moves, scale and
// mirroring.
GameObject* Child(GameObject& parent, const char* name, Vector3 local = {}) {
  GameObject* go = GameObject::Create(name, &parent);
  go->GetTransform().SetLocalPosition(local);
  return go;
}

// A picture of `size` picture units whose `pivot` (picture units, y down) sits on the object.
engine::SpriteRenderer* Picture(GameObject& go, const std::string& sprite, Vector2 size, Vector2 pivot, int order) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite({sprite});
  renderer->SetSize({size.x * U, size.y * U});
  // The renderer wants the pivot as a fraction with y up. The branch's socket (0, 150) in a
  // picture of 480 x 240 becomes (0, 1 - 150 / 240) = (0, 0.375).
  renderer->SetPivot({pivot.x / size.x, 1 - pivot.y / size.y});
  renderer->SetSortingOrder(order);
  return renderer;
}

engine::Text* WorldText(GameObject& go, float fontSize, Vector2 size, engine::Color color, engine::Alignment alignment) {
  auto* rect = engine::RectTransform::Of(&go);
  rect->SetSizeDelta(size);
  auto* text = go.AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetColor(color);
  text->SetAlignment(alignment);
  // An amount stays on one line even when it is wider than the box, and the label does not catch
  // presses meant for what lies behind it.
  text->SetWrap(false);
  text->SetRaycastTarget(false);
  return text;
}

// A root with a world-space canvas of its own, so it shows wherever it is put.
void WorldCanvasRoot(GameObject& root, Vector2 size) {
  engine::RectTransform::Of(&root)->SetSizeDelta(size);
  auto* canvas = root.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
  canvas->SetSortingOrder(T::kTextCanvasOrder);
}

// A burst of 8 leaf-coloured bits in a fan centred on 90 degrees. One that flies straight up at
// the top speed of 3 is stopped by the gravity of 6 after 0.5 s, so within its lifetime it rises
// and begins to drop.
void TouchParticle(GameObject& root) {
  engine::ParticleBurst burst;
  burst.count = 8;
  burst.lifetimeMin = 0.45f;
  burst.lifetimeMax = 0.7f;
  burst.speedMin = 1.5f;
  burst.speedMax = 3;
  burst.angleMin = 20;
  burst.angleMax = 160;
  burst.gravity = {0, -6, 0};
  burst.startColor = engine::Color::FromBytes(106, 170, 60);
  burst.startSizeMin = 0.1f;
  burst.startSizeMax = 0.18f;
  root.AddComponent<engine::ParticleEmitter>(burst);
}

// The branch picture: 480 x 240, socket at (0,150), fruit slots along the bough.
constexpr Vector2 kBranchSize{480, 240};
// The joint with the trunk, on the picture's left edge. It becomes the object's origin, so placing
// a branch means placing this point, and mirroring turns the bough around it.
constexpr Vector2 kBranchSocket{0, 150};
// From the socket these points lie at (150, -26), (262, 4) and (372, 34) picture units with y up,
// so the slots climb towards the tip.
constexpr std::array<Vector2, 3> kFruitSlots{{{150, 176}, {262, 146}, {372, 116}}};

// Puts touch handling on the root and the picture on "Art". The clips move only "Art", so the
// touch area keeps still while the bough sways or shakes.
void Branch(GameObject& root, const std::string& sprite) {
  root.AddComponent<engine::Animator>(TreeViewAnimations::Branch());
  auto* collider = root.AddComponent<engine::BoxCollider2D>();
  // Covers x from 0.1 to 4.7 and y from -0.8 to 0.9 around the socket.
  collider->SetOffset({2.4f, 0.05f});
  collider->SetSize({4.6f, 1.7f});
  auto* receiver = root.AddComponent<Input::TouchReceiver>();
  GameObject* art = Child(root, "Art");
  Picture(*art, sprite, kBranchSize, kBranchSocket, T::kBranchOrder);
  auto* view = root.AddComponent<VisualBranch>();
  view->TouchReceiver = receiver;
  // The slots hang under "Art" so that the fruit's places sway and grow with the bough. They are
  // appended in order, so the index in the list is the slot's number.
  for (std::size_t i = 0; i < kFruitSlots.size(); ++i) {
    const std::string name = "ProductSlot" + std::to_string(i);
    view->productsSlotsPositions.emplace_back(Child(*art, name.c_str(), FromPivot(kFruitSlots[i], kBranchSocket)));
  }
  // A child of the root and not of "Art", which keeps the button's place steady during the
  // animations.
  view->UpgradeButtonPosition = Child(root, "UpgradeButtonPosition", {1.75f, -1.05f, 0});
  GameObject* spawner = Child(root, "ParticleSpawner");
  auto* particles = spawner->AddComponent<BranchParticleSpawner>();
  particles->Prefab = T::kTouchParticle;
  view->ParticleSpawner = particles;
  view->ProfitFeedbackPrefab = T::kProfitText;
  view->CurrencyAddedFeedbackPrefab = T::kCurrencyAddedFeedback;
  // Sparkles over the bough while an overseer works the tier; on "Art", so they mirror and grow
  // with the picture. The tier is read when needed: the tree sets it after making the branch.
  GameObject* sparkles = Child(*art, T::kOverseerParticles);
  // Size and pivot equal the branch picture's own, so the sparkles lie exactly over the bough;
  // only the sorting order differs.
  Picture(*sparkles, "Effects/OverseerSparkles", kBranchSize, kBranchSocket, T::kOverseerParticlesOrder);
  sparkles->SetActive(false);
  // The lambda holds a plain pointer to the view. Both components sit on the same root, so the
  // feedback must not be moved to an object that could outlive the branch.
  root.AddComponent<OverseerService::Feedbacks::OverseerBranchFeedback>(sparkles, [view] { return view->TierIndex; });
}

// The crown: 400 x 400, bottom centre on the attach point, plinth and next tier's joint above.
constexpr Vector2 kTopSize{400, 400};
// The bottom centre, which gives a renderer pivot of (0.5, 0): the crown stands on the point where
// it is placed.
constexpr Vector2 kTopPivot{200, 400};

// Built like a branch and driven by the same animator graph, so the child must be called "Art"
// here too.
void TreeTop(GameObject& root) {
  root.AddComponent<engine::Animator>(TreeViewAnimations::Branch());
  auto* collider = root.AddComponent<engine::BoxCollider2D>();
  // Covers x from -1.8 to 1.8 and y from 0.6 to 3.8, leaving the foot of the crown out of the
  // touch area.
  collider->SetOffset({0, 2.2f});
  collider->SetSize({3.6f, 3.2f});
  auto* receiver = root.AddComponent<Input::TouchReceiver>();
  GameObject* art = Child(root, "Art");
  Picture(*art, "Tree/TreeTop", kTopSize, kTopPivot, T::kTopOrder);
  auto* top = root.AddComponent<VisualTreeTop>();
  top->TouchReceiver = receiver;
  // The joint sits 400 - 30 = 370 picture units above the foot, on the root, so the sway does not
  // shift what is attached there. The overseer's place, 400 - 318 = 82 units up, is under "Art"
  // and moves with the crown.
  top->connectionPosition = Child(root, "ConnectionPosition", FromPivot({200, 30}, kTopPivot));
  top->OverseerPosition = Child(*art, "OverseerPosition", FromPivot({200, 318}, kTopPivot));
  top->UpgradeButtonPosition = Child(root, "UpgradeButtonPosition", {1.9f, 1.2f, 0});
  GameObject* spawner = Child(root, "ParticleSpawner");
  auto* particles = spawner->AddComponent<BranchParticleSpawner>();
  particles->Prefab = T::kTouchParticle;
  top->ParticleSpawner = particles;
  top->ProfitFeedbackPrefab = T::kProfitText;
  top->CurrencyAddedFeedbackPrefab = T::kCurrencyAddedFeedback;
  top->OverseerEmptyPrefab = T::kOverseerEmptyImage;
}

// The fruit picture: 96 x 96, hanging from its stem top at (50,8).
constexpr Vector2 kFruitSize{96, 96};
// Used as the pivot, so the fruit hangs below the point where it is put and turns around its stem.
constexpr Vector2 kFruitStem{50, 8};
constexpr float kFruitScale = 0.75f;

void Fruit(GameObject& root, const std::string& sprite) {
  root.AddComponent<engine::Animator>(TreeViewAnimations::Fruit());
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  // A kinematic body is not pulled by gravity, so the fruit stays where it is put until its body
  // type is changed.
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  GameObject* art = Child(root, "Art");
  art->GetTransform().SetLocalScale({kFruitScale, kFruitScale, 1});
  Picture(*art, sprite, kFruitSize, kFruitStem, T::kFruitOrder);
  // The touch box is a separate child, switched off at first, so it can be turned on and off
  // without hiding the fruit. It is centred 0.4 units below the stem, on the fruit's body.
  GameObject* collider = Child(root, "Collider", {0, -0.4f, 0});
  collider->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.6f});
  auto* receiver = collider->AddComponent<Input::TouchReceiver>();
  collider->SetActive(false);
  // A second picture of the same fruit, shifted slightly and drawn one order lower so that it
  // peeks out from behind. The "Reset" clip hides it and "Multiplier" by these names, so renaming
  // either child means changing the clip.
  GameObject* stack = Child(root, "StackedProducts", {0.18f, 0.05f, 0});
  stack->GetTransform().SetLocalScale({kFruitScale, kFruitScale, 1});
  Picture(*stack, sprite, kFruitSize, kFruitStem, T::kFruitOrder - 1);
  stack->SetActive(false);
  GameObject* label = Child(root, "Multiplier", {0.35f, -0.2f, 0});
  // The label gets its own canvas because the fruit is drawn by sprite renderers and a text needs
  // a canvas around it.
  WorldCanvasRoot(*label, {0.6f, 0.4f});
  auto* multiplier = WorldText(*label, 0.3f, {0.6f, 0.4f}, engine::Color::White(), engine::Alignment::MiddleCenter);
  label->SetActive(false);
  auto* view = root.AddComponent<VisualBranchProduct>();
  view->Collider = collider;
  view->touchReceiver = receiver;
  view->rb = body;
  view->stackedProducts = stack;
  view->multiplier = multiplier;
  view->ProductProfitText = T::kProductProfitText;
}

// A floating text: an icon and a line of text inside "Content", which the animation moves.
void FloatingText(GameObject& root, const std::string& icon, engine::Color color, float lifeTime,
                  std::shared_ptr<const engine::AnimatorController> controller) {
  WorldCanvasRoot(root, {3, 0.8f});
  // The clips move and scale this child, so the root stays where its user put it.
  GameObject* content = Child(root, "Content");
  engine::RectTransform::Of(content)->SetSizeDelta({3, 0.8f});
  GameObject* iconObject = Child(*content, "Icon", {-0.45f, 0, 0});
  engine::RectTransform::Of(iconObject)->SetSizeDelta({0.5f, 0.5f});
  auto* image = iconObject->AddComponent<engine::Image>();
  image->SetSprite({icon});
  image->SetRaycastTarget(false);
  // Without an icon name the image is switched off instead of being drawn with no sprite. The
  // component still exists and is handed to the view below, so an icon can be set later.
  image->SetEnabled(!icon.empty());
  GameObject* textObject = Child(*content, "Text", {1.0f, 0, 0});
  WorldText(*textObject, 0.42f, {2.2f, 0.7f}, color, engine::Alignment::MiddleLeft);
  root.AddComponent<engine::Animator>(std::move(controller));
  auto* visual = root.AddComponent<CoinTextVisual>();
  // Counted separately from the animation, so callers have to choose a lifetime and a controller
  // that fit each other.
  visual->lifeTime = lifeTime;
  visual->fruitIcon = image;
}

// An overseer's place on the plinth: its portrait, or the empty place, carrying the button. The
// presses land on a world-space canvas over the picture: one group for the empty place (assign)
// and one for an overseer at work (switch), the button shows whichever the tier calls for.
constexpr Vector2 kOverseerPictureSize{1.3f, 1.3f};
// The pivot is 256 - 240 = 16 picture units above the lower edge, where the figure meets the
// plinth.
constexpr Vector2 kOverseerPicturePivot{128, 240};  // of its 256 x 256 picture

// Makes a group filling the canvas with a button filling the group. The group is returned, not the
// button, so that a whole group can be shown or hidden at once.
engine::GameObject* PressGroup(GameObject& canvas, const char* group, const char* button) {
  GameObject* go = engine::ui::Stretched(group, &canvas);
  GameObject* face = engine::ui::Stretched(button, go);
  auto* hit = face->AddComponent<engine::Image>();
  // Fully transparent, yet a raycast target: the picture underneath stays visible while this image
  // takes the press.
  hit->SetColor(engine::Color::Clear());
  hit->SetRaycastTarget(true);
  face->AddComponent<engine::Button>();
  return go;
}

void OverseerImage(GameObject& root, const std::string& overseerId, const std::string& sprite) {
  auto* image = root.AddComponent<OverseerAllocatedImage>();
  image->OverseerId = overseerId;
  GameObject* button = Child(root, T::kOverseerAssignButton);
  // Picture first sizes the sprite from its 256 units; SetSize then replaces that with the
  // plinth's 1.3 x 1.3. The pivot is a fraction, so it stays right at the new size.
  Picture(*button, sprite, {256, 256}, kOverseerPicturePivot, T::kOverseerOrder)->SetSize(kOverseerPictureSize);
  // Centred on the picture, which stands on its pivot.
  const float up = (0.5f - (256 - kOverseerPicturePivot.y) / 256) * kOverseerPictureSize.y;
  // The pivot lies 16 / 256 = 0.0625 of the height above the lower edge, so the picture's middle
  // is (0.5 - 0.0625) * 1.3, about 0.57 units, above the button's origin.
  GameObject* canvas = Child(*button, T::kOverseerAssignCanvas, {0, up, 0});
  engine::RectTransform::Of(canvas)->SetSizeDelta(kOverseerPictureSize);
  canvas->AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace)->SetSortingOrder(T::kOverseerOrder);
  // Both groups must exist before the button component, which takes them in its constructor. Their
  // order there matters: switch first, then assign.
  GameObject* switchGroup = PressGroup(*canvas, T::kOverseerSwitchGroup, T::kOverseerSwitchButton);
  GameObject* assignGroup = PressGroup(*canvas, T::kOverseerAssignGroup, T::kOverseerAssignPress);
  image->assignButton =
      button->AddComponent<OverseerService::UI::AssignPopup::OverseerAssignButton>(switchGroup, assignGroup);
}

struct FruitKind {
  const char* templateName;
  const char* sprite;
};
// Register and Names both walk this table, so a new fruit needs only a row here and a larger array
// size.
constexpr std::array<FruitKind, 5> kFruit{{{"AppleFruit", "Fruit/Apple"},
                                           {"OrangeFruit", "Fruit/Orange"},
                                           {"PlumFruit", "Fruit/Plum"},
                                           {"CherryFruit", "Fruit/Cherry"},
                                           {"PeachFruit", "Fruit/Peach"}}};

// Tier 1 and stage 2 give "Tier1_Stage2_Branch". The same string behind "Tree/" is the sprite's
// path, so template and picture have to be named alike.
std::string BranchName(int tier, int stage) {
  return "Tier" + std::to_string(tier) + "_Stage" + std::to_string(stage) + "_Branch";
}

// The overseers' images by their configurations; none when they cannot be read.
std::vector<OverseerService::OverseerConfig> OverseerConfigs() {
  // A configuration that cannot be read costs only the overseers' own images: the error is logged,
  // the list comes back empty and the other templates are still there.
  try {
    return OverseerService::OverseerConfigLoader::LoadFromResources();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("TreeViewTemplates: the overseer images are left out: ") + e.what());
    return {};
  }
}

}  // namespace

// Only stores the builders; objects are made when a template is instantiated. It has to run before
// the pool or a view asks for one of these names.
void TreeViewTemplates::Register() {
  for (int tier = 1; tier <= kTiers; ++tier)
    for (int stage = 1; stage <= kStages; ++stage) {
      const std::string name = BranchName(tier, stage);
      // The sprite path is moved into the lambda as its own string, because the builder runs long
      // after `name` is gone.
      engine::Templates::Register(name, [sprite = "Tree/" + name](GameObject& root) { Branch(root, sprite); });
    }
  engine::Templates::Register(kTreeTop, [](GameObject& root) { TreeTop(root); });
  for (const FruitKind& kind : kFruit)
    engine::Templates::Register(kind.templateName, [sprite = std::string(kind.sprite)](GameObject& root) { Fruit(root, sprite); });
  engine::Templates::Register(kProfitText, [](GameObject& root) {
    // The text's lifetime and the clip's length are both 1 second, so the rise ends as the text
    // goes back to the pool. If one changes, the other should follow.
    FloatingText(root, "Effects/Coin", engine::Color::FromBytes(255, 236, 140), 1, TreeViewAnimations::FloatingText(1));
  });
  engine::Templates::Register(kProductProfitText, [](GameObject& root) {
    FloatingText(root, "", engine::Color::White(), 1, TreeViewAnimations::FloatingText(1));
  });
  engine::Templates::Register(kCurrencyAddedFeedback, [](GameObject& root) {
    // The "In" clip takes 1.2 s and the object lives 1.5 s, which lets the text rest at its final
    // place before it goes, provided the trigger comes soon after enabling.
    FloatingText(root, "Effects/Coin", engine::Color::FromBytes(150, 240, 110), 1.5f, TreeViewAnimations::CurrencyAdded());
  });
  engine::Templates::Register(kTouchParticle, [](GameObject& root) { TouchParticle(root); });
  engine::Templates::Register(kOverseerEmptyImage, [](GameObject& root) { OverseerImage(root, "", "Overseers/Empty"); });
  for (const auto& config : OverseerConfigs()) {
    // An overseer without an image name has nothing to register under. Names applies the same
    // test, so the two lists agree.
    if (config.AllocatedImagePrefab.empty()) continue;
    // Id and sprite are copied into the builder because the configurations last only as long as
    // this loop.
    engine::Templates::Register(config.AllocatedImagePrefab, [id = config.Id, sprite = config.InGameSprite](GameObject& root) {
      OverseerImage(root, id, sprite);
    });
  }
}

// Repeats Register's loops without building anything. A template added there but left out here
// would be missing for whoever goes through the names.
std::vector<std::string> TreeViewTemplates::Names() {
  std::vector<std::string> names;
  for (int tier = 1; tier <= kTiers; ++tier)
    for (int stage = 1; stage <= kStages; ++stage) names.push_back(BranchName(tier, stage));
  for (const char* name : {kTreeTop, kProfitText, kProductProfitText, kCurrencyAddedFeedback, kTouchParticle, kOverseerEmptyImage})
    names.emplace_back(name);
  for (const FruitKind& kind : kFruit) names.emplace_back(kind.templateName);
  // The configurations are loaded afresh on this call too, so a failed read is logged again and
  // leaves just the overseers' names out.
  for (const auto& config : OverseerConfigs())
    if (!config.AllocatedImagePrefab.empty()) names.push_back(config.AllocatedImagePrefab);
  return names;
}

}  // namespace Plumvale2::Tree
