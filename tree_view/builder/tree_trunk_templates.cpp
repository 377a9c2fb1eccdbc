/*
 * Registers build functions for the tree's root and trunk pieces under names made from tier and
 * stage. When a template is built, its function fills the given object with an animator, a child
 * holding the picture, a connection point and a VisualTrunk that refers to that point. Positions
 * are kept as picture pixels and pass through FromBase to become local positions. The pieces share
 * one animator controller, whose clips find the picture child by its name.
 */
#include "tree_view/builder/tree_trunk_templates.h"

#include <array>

#include "engine/animation_clip.h"
#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/templates.h"
#include "tree_view/builder/branchs_positions.h"
#include "tree_view/builder/visual_trunk.h"
#include "tree_view/views/tree_view_templates.h"

namespace Plumvale2::Tree {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float U = 1 / TreeViewTemplates::kPixelsPerUnit;
constexpr const char* kArt = "Art";

// A picture point (y down) relative to the piece's bottom centre, in world units with y up.
Vector3 FromBase(Vector2 point, Vector2 size) { return {(point.x - size.x / 2) * U, (size.y - point.y) * U, 0}; }

// Each entry needs at least two sockets, since TrunkPiece takes the last two off the list. Bottom
// to top means falling y, as picture points count downwards.
struct TrunkPicture {
  int tier;
  int stage;
  std::vector<Vector2> sockets;  // bottom to top
};

// data/Sprites/README.md: every trunk picture is 240 x 480 with its joint at (120,8).
constexpr Vector2 kTrunkSize{240, 480};
// FromBase puts this joint at x = 0 and 480 - 8 = 472 pixels above the base, before scaling by U.
constexpr Vector2 kTrunkJoint{120, 8};
// The table is static because the build functions from Register keep references to its entries and
// may run long after Register returns.
const std::array<TrunkPicture, 9>& Trunks() {
  static const std::array<TrunkPicture, 9> trunks{{
      {1, 1, {{88.9f, 350}, {151.1f, 170}}},
      {1, 2, {{81.4f, 380}, {158.6f, 250}, {81.4f, 120}}},
      {1, 3, {{73.8f, 380}, {166.2f, 250}, {73.8f, 120}}},
      {2, 1, {{92.3f, 380}, {147.7f, 250}, {92.3f, 120}}},
      {2, 2, {{84.7f, 380}, {155.3f, 250}, {84.7f, 120}}},
      {2, 3, {{77.2f, 380}, {162.8f, 250}, {77.2f, 120}}},
      {3, 1, {{95.6f, 380}, {144.4f, 250}, {95.6f, 120}}},
      {3, 2, {{88.1f, 380}, {151.9f, 250}, {88.1f, 120}}},
      {3, 3, {{80.5f, 400}, {159.5f, 300}, {80.5f, 200}, {159.5f, 100}}},
  }};
  return trunks;
}

// Every root picture is 480 x 320 with its joint at (240,14).
constexpr Vector2 kRootSize{480, 320};
constexpr Vector2 kRootJoint{240, 14};
constexpr int kTiers = 3;

std::string TrunkName(int tier, int stage) {
  return "Tier" + std::to_string(tier) + "_Stage" + std::to_string(stage) + "_Trunk";
}
std::string RootName(int tier) { return "Tier" + std::to_string(tier) + "_Root"; }

// The picture sits on its own child so that the animator can scale it without scaling the
// connection point. The bottom-centre pivot matches the origin of FromBase, so sockets line up
// with the picture and it grows upwards from its base.
void Art(GameObject& root, const std::string& sprite, Vector2 size, int order) {
  GameObject* art = GameObject::Create(kArt, &root);
  auto* renderer = art->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite({sprite});
  renderer->SetSize({size.x * U, size.y * U});
  renderer->SetPivot({0.5f, 0});
  renderer->SetSortingOrder(order);
}

// The point hangs from the piece itself, not from the picture child, so it keeps its place while
// the picture is still growing.
GameObject* Connection(GameObject& root, Vector2 joint, Vector2 size) {
  GameObject* point = GameObject::Create("ConnectionPosition", &root);
  point->GetTransform().SetLocalPosition(FromBase(joint, size));
  return point;
}

void Root(GameObject& root, const std::string& sprite) {
  root.AddComponent<engine::Animator>(TrunkTemplates::Piece());
  Art(root, sprite, kRootSize, TrunkTemplates::kRootOrder);
  GameObject* joint = Connection(root, kRootJoint, kRootSize);
  root.AddComponent<VisualTrunk>()->connectionPosition = joint;
}

void TrunkPiece(GameObject& root, const std::string& sprite, const TrunkPicture& picture) {
  root.AddComponent<engine::Animator>(TrunkTemplates::Piece());
  Art(root, sprite, kTrunkSize, TrunkTemplates::kTrunkOrder);
  GameObject* joint = Connection(root, kTrunkJoint, kTrunkSize);
  // The piece's own list holds the lower places; the last two come from its BranchsPositions.
  std::vector<Vector3> places;
  for (const Vector2 socket : picture.sockets) places.push_back(FromBase(socket, kTrunkSize));
  // The sockets are taken from the top down, so the higher place must be read first. Tier3_Stage3
  // gives y 100 to the higher offset and 200 to the lower, leaving 400 and 300 in the list;
  // Tier1_Stage1 has two sockets and leaves it empty.
  auto* offsets = root.AddComponent<BranchsPositions>();
  offsets->HigherBranchPositionOffset = places.back();
  places.pop_back();
  offsets->LowerBranchPositionOffset = places.back();
  places.pop_back();
  auto* trunk = root.AddComponent<VisualTrunk>();
  trunk->branchsPositions = places;
  trunk->connectionPosition = joint;
}

}  // namespace

// The controller is built on the first call and then shared, and it is handed out as const because
// a change would reach every piece using it.
std::shared_ptr<const engine::AnimatorController> TrunkTemplates::Piece() {
  static const auto controller = [] {
    using engine::AnimatedProperty;
    using engine::AnimationCurve;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter("AnimateIn", engine::AnimatorParameterType::Trigger);
    c->AddParameter("AnimateIdle", engine::AnimatorParameterType::Trigger);
    // Holds the picture at full scale, the value at which AnimateIn ends, so the change of state
    // causes no jump in size.
    auto still = std::make_shared<engine::AnimationClip>("AnimateIdle", 0.0f, false);
    for (auto axis : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY})
      still->AddTrack(kArt, axis, AnimationCurve::Constant(0, 0, 1));
    auto in = std::make_shared<engine::AnimationClip>("AnimateIn", kInDuration, false);
    for (auto axis : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY})
      in->AddTrack(kArt, axis, AnimationCurve::EaseInOut(0, 0, kInDuration, 1));
    c->AddState("AnimateIdle", still);
    c->AddState("AnimateIn", in);
    // ToSelf lets the trigger restart the growth while it is already playing. The AnimateIdle
    // trigger can cut the growth short, and without it the exit time leads there after one full
    // play.
    c->AddAnyStateTransition("AnimateIn").If("AnimateIn").ToSelf();
    c->AddAnyStateTransition("AnimateIdle").If("AnimateIdle");
    c->AddTransition("AnimateIn", "AnimateIdle").ExitTime(1);
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

// The sprite path is captured by value because the name is local to the loop; Tier2_Root uses the
// sprite Tree/Tier2_Root.
void TrunkTemplates::Register() {
  for (int tier = 1; tier <= kTiers; ++tier) {
    const std::string name = RootName(tier);
    engine::Templates::Register(name, [sprite = "Tree/" + name](GameObject& root) { Root(root, sprite); });
  }
  for (const TrunkPicture& picture : Trunks()) {
    const std::string name = TrunkName(picture.tier, picture.stage);
    engine::Templates::Register(name, [sprite = "Tree/" + name, &picture](GameObject& root) {
      TrunkPiece(root, sprite, picture);
    });
  }
}

// Roots come first, then trunks in table order, built with the same name helpers as Register so
// the two lists agree. Calling this registers nothing.
std::vector<std::string> TrunkTemplates::Names() {
  std::vector<std::string> names;
  for (int tier = 1; tier <= kTiers; ++tier) names.push_back(RootName(tier));
  for (const TrunkPicture& picture : Trunks()) names.push_back(TrunkName(picture.tier, picture.stage));
  return names;
}

}  // namespace Plumvale2::Tree
