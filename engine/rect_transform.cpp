/*
 * Computes an element's size and position from its anchors and keeps its Transform in step. Size
 * and AnchorReference ask the parent rectangle afresh each time; only the reference of the last
 * write is remembered. The setters first call Sync, which takes over a position given from
 * outside, then change their field and call Write. Screen queries run SyncChain first, so
 * ancestors are placed before this element is measured.
 */
#include "engine/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/layout_group.h"
#include "engine/screen.h"

namespace engine {

RectTransform* RectTransform::Of(GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
  for (GameObject* p = gameObject()->Parent(); p != nullptr; p = p->Parent())
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

Vector2 RectTransform::Size() const {
  // The rectangle of an overlay root canvas is the screen, whether or not the canvas has synced.
  if (auto* canvas = gameObject()->GetComponent<Canvas>();
      canvas != nullptr && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay &&
      Canvas::RootOf(gameObject()) == canvas) {
    const float s = canvas->ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
  }
  const RectTransform* parent = ParentRect();
  const Vector2 parentSize = parent != nullptr ? parent->Size() : Vector2{};
  // A parent of 800 x 1000 with anchors (0, 0) to (1, 1) and sizeDelta (-40, -60) gives 760 x 940.
  // With equal anchors, or no parent, the size is just sizeDelta.
  return Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::LocalRect() const {
  const Vector2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) return {};
  const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  // Measured from the parent's pivot, where the local origin is. For a parent of 800 x 1000 with
  // pivot (0.25, 0.75), an anchor at (0.5, 0.5) gives (200, -250).
  return Vector2::Scale(anchor - parent->Pivot(), parent->Size());
}

Vector2 RectTransform::AnchoredPosition() const {
  const Vector2 current = gameObject()->GetTransform().LocalPosition().XY();
  if (!hasWritten_) return current - AnchorReference();
  // Moved by something else: relative to the parent as it was then.
  if (current != written_) return current - writtenReference_;
  // The Transform still holds the last write, so the stored value stands even if the parent has
  // changed size since. Working it out from the new reference would turn the resize into a false
  // move.
  return anchoredPosition_;
}

void RectTransform::Sync() {
  anchoredPosition_ = AnchoredPosition();
  Write();
}

void RectTransform::Write() {
  Transform& t = gameObject()->GetTransform();
  // Kept together with written_, so that a later outside move is measured from the reference in
  // force at this write.
  writtenReference_ = AnchorReference();
  const Vector2 p = writtenReference_ + anchoredPosition_;
  t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
  written_ = p;
  hasWritten_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Comes before the anchor changes because an element that was never written takes its position
  // from the current anchors. The other setters keep the same order.
  Sync();
  anchorMin_ = v;
  Write();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Sync();
  anchorMax_ = v;
  Write();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Write();
}

void RectTransform::SetPivot(Vector2 v) {
  Sync();
  pivot_ = v;
  Write();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  sizeDelta_ = v;
  Write();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Sync();
  anchoredPosition_ = v;
  Write();
}

void RectTransform::SyncChain() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r != nullptr; r = r->ParentRect()) chain.push_back(r);
  if (Canvas* root = Canvas::RootOf(gameObject())) root->SyncScreen();
  // The chain was gathered from this element upwards, so the reverse walk starts at the outermost
  // rectangle and writes each link after its parent.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    RectTransform* r = *it;
    r->Sync();
    // The ancestors' layout groups place the next link of the chain.
    if (r == this) break;
    for (LayoutGroup* group : r->gameObject()->GetComponents<LayoutGroup>())
      if (group->IsActiveAndEnabled()) group->ApplyLayout();
  }
}

ScreenFrame RectTransform::GetScreenFrame() {
  SyncChain();
  const Transform& t = gameObject()->GetTransform();
  if (const Canvas* root = Canvas::RootOf(gameObject())) return root->FrameOf(t);
  // Without a canvas, world x and y serve as screen coordinates. Subtracting the origin from the
  // transformed unit points leaves axes that carry rotation and scale.
  const Vector2 o = t.TransformPoint({0, 0, 0}).XY();
  return {o, t.TransformPoint({1, 0, 0}).XY() - o, t.TransformPoint({0, 1, 0}).XY() - o};
}

std::array<Vector2, 4> RectTransform::ScreenCorners() {
  const ScreenFrame frame = GetScreenFrame();
  const Rect r = LocalRect();
  return {frame.Apply({r.x, r.y}), frame.Apply({r.XMax(), r.y}), frame.Apply({r.XMax(), r.YMax()}),
          frame.Apply({r.x, r.YMax()})};
}

Rect RectTransform::ScreenRect() {
  const auto corners = ScreenCorners();
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  // Under rotation any corner can hold an extreme, so all four are compared.
  for (const Vector2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Vector2 RectTransform::ScreenCenter() {
  const ScreenFrame frame = GetScreenFrame();
  return frame.Apply(LocalRect().Center());
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2* local) {
  return GetScreenFrame().Invert(screen, local);
}

}  // namespace engine
