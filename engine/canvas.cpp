/*
 * Keeps the live canvases, fits the overlay ones to the screen and walks their object trees.
 * OnEnable and OnDisable maintain one shared list; RootCanvases filters and sorts it, and both the
 * update pass and the graphics walk go through that result. ForEachGraphic doesn't update anything
 * itself, so for current frames ForceUpdateCanvases has to run first.
 */
#include "engine/canvas.h"

#include <algorithm>
#include <string>

#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/layout_group.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"

namespace engine {
namespace {

// Canvases between OnEnable and OnDisable, in the order they were enabled. Every component is
// disabled before a runtime is torn down, so nothing stale outlives one.
std::vector<Canvas*>& LiveCanvases() {
  // Built on the first call, so it exists whenever the first canvas is enabled.
  static std::vector<Canvas*> canvases;
  return canvases;
}

// Parents come before children: a rectangle is synced, then the layout groups on that object run,
// and then the children sync with what was set for them. ActiveSelf is enough because the walk
// starts at an active root and stops at an inactive object.
void UpdateTree(GameObject* go) {
  if (!go->ActiveSelf()) return;
  if (auto* rt = go->GetComponent<RectTransform>()) rt->Sync();
  for (LayoutGroup* group : go->GetComponents<LayoutGroup>())
    if (group->IsActiveAndEnabled()) group->ApplyLayout();
  for (GameObject* child : go->Children()) UpdateTree(child);
}

void WalkGraphics(const Canvas& canvas, GameObject* go,
                  const std::function<void(Graphic&, const ScreenFrame&)>& visit) {
  if (!go->ActiveSelf()) return;
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->IsActiveAndEnabled()) visit(*g, canvas.FrameOf(go->GetTransform()));
  for (GameObject* child : go->Children()) WalkGraphics(canvas, child, visit);
}

}  // namespace

void Canvas::SetReferenceResolution(Vector2 resolution) {
  // Both sides serve as divisors in ScaleFactor, so a zero would make the scale infinite. The old
  // resolution stays in force.
  if (resolution.x <= 0 || resolution.y <= 0) {
    Log::Error("Canvas::SetReferenceResolution: refused " + std::to_string(resolution.x) + " x " +
               std::to_string(resolution.y));
    return;
  }
  referenceResolution_ = resolution;
}

float Canvas::ScaleFactor() const {
  if (renderMode_ == RenderMode::WorldSpace) return 1;
  return match_ == ScreenMatch::Width ? static_cast<float>(Screen::Width()) / referenceResolution_.x
                                      : static_cast<float>(Screen::Height()) / referenceResolution_.y;
}

void Canvas::SetWorldCamera(const ICameraProjection* camera) {
  // A cast across to Object tells an engine component from a plain implementation. Either the
  // handle or the raw pointer is set and the other cleared; a null camera fails the cast and so
  // clears both.
  const bool isObject = dynamic_cast<const Object*>(camera) != nullptr;
  cameraHandle_ = isObject ? Handle<const ICameraProjection>(camera) : nullptr;
  cameraRaw_ = isObject ? nullptr : camera;
}

const ICameraProjection* Canvas::WorldCamera() const {
  return cameraRaw_ != nullptr ? cameraRaw_ : cameraHandle_.Get();
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  if (renderMode_ == RenderMode::WorldSpace)
    if (const ICameraProjection* camera = WorldCamera()) return camera->WorldToScreen(world);
  return world.XY();
}

ScreenFrame Canvas::FrameOf(const Transform& t) const {
  // The images of the local origin and of the two unit points, the latter as offsets from the
  // origin. On a 540 x 960 screen an unscaled, unturned child of an overlay canvas gets the axes
  // (0.5, 0) and (0, 0.5).
  const Vector2 o = WorldToScreen(t.TransformPoint({0, 0, 0}));
  return {o, WorldToScreen(t.TransformPoint({1, 0, 0})) - o, WorldToScreen(t.TransformPoint({0, 1, 0})) - o};
}

Canvas* Canvas::RootOf(const GameObject* object) {
  Canvas* root = nullptr;
  // Climbs to the top without stopping at the first hit, so the last enabled canvas found is the
  // outermost. Enabled() ignores whether objects are active, which is why RootCanvases checks that
  // too.
  for (const GameObject* go = object; go != nullptr; go = go->Parent())
    for (Canvas* c : go->GetComponents<Canvas>())
      if (c->Enabled()) root = c;
  return root;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* c : LiveCanvases())
    if (c->IsActiveAndEnabled() && RootOf(c->gameObject()) == c) roots.push_back(c);
  // The sort must be stable: canvases of equal order keep the order they were enabled in, which is
  // the order of the list.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->renderMode_ == RenderMode::ScreenSpaceOverlay;
    const bool bOverlay = b->renderMode_ == RenderMode::ScreenSpaceOverlay;
    // The mode outranks the sorting order, so a world canvas at 50 still comes before an overlay
    // at 0.
    if (aOverlay != bOverlay) return bOverlay;
    return a->sortingOrder_ < b->sortingOrder_;
  });
  return roots;
}

void Canvas::ForceUpdateCanvases() {
  // RootCanvases returns a vector of its own, so a canvas enabled or disabled during the update
  // doesn't disturb this loop.
  for (Canvas* c : RootCanvases()) {
    c->SyncScreen();
    UpdateTree(c->gameObject());
  }
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&, const ScreenFrame&)>& visit) {
  for (Canvas* c : RootCanvases()) WalkGraphics(*c, c->gameObject(), visit);
}

void Canvas::SyncScreen() {
  if (renderMode_ != RenderMode::ScreenSpaceOverlay || RootOf(gameObject()) != this) return;
  const float s = ScaleFactor();
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  Transform& t = gameObject()->GetTransform();
  // Canvas units to pixels whatever the parents do to scale (their rotation is not undone).
  const Vector3 parentScale = t.Parent() != nullptr ? t.Parent()->LossyScale() : Vector3::One();
  t.SetLocalRotation(0);
  // Divides the parent's scale out: s = 0.5 under a parent of scale 2 gives a local 0.25. A parent
  // scale of 0 can't be divided out, so s is used as it is.
  t.SetLocalScale({parentScale.x != 0 ? s / parentScale.x : s, parentScale.y != 0 ? s / parentScale.y : s, 1});
  t.SetPosition({width / 2, height / 2, t.Position().z});
  RectTransform* rt = RectTransform::Of(gameObject());
  rt->anchorMin_ = rt->anchorMax_ = {0, 0};
  rt->pivot_ = {0.5f, 0.5f};
  // The size in canvas units: at 1440 x 1920 matched by width, s is 4/3 and the rectangle 1080 x
  // 1440. The fields are written directly, hence the Sync that follows.
  rt->sizeDelta_ = {width / s, height / s};
  rt->Sync();
}

void Canvas::Awake() {
  RectTransform::Of(gameObject());
  // Interface input needs the event system; the first canvas brings it.
  EventSystem::Current();
}

void Canvas::OnEnable() { LiveCanvases().push_back(this); }

void Canvas::OnDisable() {
  auto& list = LiveCanvases();
  // Erasing keeps the others in order; a canvas enabled again goes to the end and so draws last
  // among equals.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
