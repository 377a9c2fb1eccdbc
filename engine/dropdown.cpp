/*
 * Keeps a chosen index valid for a list of option texts and builds the pop-up for picking one only
 * while it is open. Changes to the options or the value go through Clamp and then
 * RefreshShownValue, so value_ can index options_ whenever there are any. Show creates the blocker
 * and the list under the root canvas and stores their handles at the end. Clicks on them come back
 * through a handle to Choose or Hide, and Hide drops both objects again.
 */
#include "engine/dropdown.h"

#include <algorithm>
#include <utility>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/text.h"

namespace engine {
namespace {

constexpr Color kListColor = Color::White();
constexpr Color kChosenColor{0.85f, 0.85f, 0.85f, 1};
constexpr float kLabelPadding = 20;

RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 sizeDelta) {
  RectTransform* rt = RectTransform::Of(go);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(sizeDelta);
  rt->SetAnchoredPosition(position);
  return rt;
}

// Resetting the handle makes IsExpanded false at once, although the object itself lasts until the
// end of the frame. An empty handle is fine, so Hide may run when nothing is open.
void Discard(Handle<GameObject>& handle) {
  if (GameObject* go = handle.Get()) {
    // Gone from the picture and from raycasts at once; freed at the end of the frame.
    go->SetActive(false);
    Object::Destroy(go);
  }
  handle.Reset();
}

}  // namespace

// The empty case is split off because std::clamp needs low <= high, and the upper bound would be
// -1. With three options, 7 becomes 2 and -1 becomes 0.
int Dropdown::Clamp(int index) const {
  return options_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  // Must follow the assignment, since Clamp reads the new size: a value of 2 becomes 0 when one
  // option is left.
  value_ = Clamp(value_);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  value_ = Clamp(value_);
  RefreshShownValue();
}

void Dropdown::ClearOptions() { SetOptions({}); }

// Compares after clamping, so asking for 7 while the last of three options is chosen counts as no
// change. Value and caption are updated before the event, so handlers see the new state.
void Dropdown::Set(int index, bool notify) {
  index = Clamp(index);
  if (index == value_) return;
  value_ = index;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int index) { Set(index, true); }

void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::SetCaptionText(Text* caption) {
  caption_ = caption;
  RefreshShownValue();
}

// With no options value_ is 0 but indexes nothing, hence the empty text. Without a caption this
// does nothing.
void Dropdown::RefreshShownValue() {
  if (Text* caption = caption_.Get())
    caption->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

void Dropdown::Show() {
  if (IsExpanded()) return;
  Canvas* root = Canvas::RootOf(gameObject());
  if (root == nullptr) {
    Log::Error("Dropdown::Show: '" + gameObject()->Name() + "' is on no canvas");
    return;
  }
  GameObject* canvasObject = root->gameObject();
  RectTransform* self = RectTransform::Of(gameObject());
  self->GetScreenFrame();  // brings the rectangles up to date

  // The dropdown's rectangle in the canvas's own units.
  const Rect local = self->LocalRect();
  const Transform& mine = gameObject()->GetTransform();
  const Transform& canvas = canvasObject->GetTransform();
  // Bounding box of the four corners after going through world space into the canvas, so it also
  // holds for a scaled or rotated dropdown. The first corner seeds both ends; otherwise the
  // initial zeros would stretch the box to the origin.
  Vector2 lo{0, 0}, hi{0, 0};
  bool first = true;
  for (const Vector2 corner : {Vector2{local.x, local.y}, Vector2{local.XMax(), local.y},
                               Vector2{local.XMax(), local.YMax()}, Vector2{local.x, local.YMax()}}) {
    const Vector2 p = canvas.InverseTransformPoint(mine.TransformPoint(corner)).XY();
    lo = first ? p : Vector2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = first ? p : Vector2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
    first = false;
  }
  const float width = hi.x - lo.x;
  const float rowHeight = hi.y - lo.y;
  // The pop-up is a child of the canvas, not of the dropdown, so its callbacks hold a handle and
  // do nothing once the dropdown is gone.
  const Handle<Dropdown> selfHandle(this);

  // Created before the list, because later siblings lie on top: rows get their clicks first and
  // the blocker gets the rest.
  GameObject* blocker = GameObject::Create("Blocker", canvasObject);
  Place(blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  blocker->AddComponent<Image>()->SetColor(Color::Clear());
  blocker->AddComponent<Button>()->onClick.Add([selfHandle] {
    if (Dropdown* d = selfHandle.Get()) d->Hide();
  });

  GameObject* list = GameObject::Create("Dropdown List", canvasObject);
  // The top-centre pivot sits on the dropdown's bottom edge, so the list hangs down from it. Three
  // rows of 80 make it 240 high.
  Place(list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {(lo.x + hi.x) / 2, lo.y},
        {width, rowHeight * static_cast<float>(options_.size())});
  list->AddComponent<Image>()->SetColor(kListColor);

  const float fontSize = caption_ ? caption_->FontSize() : Text::kDefaultFontSize;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const int index = static_cast<int>(i);
    GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options_[i], list);
    // Stretched to the list's width and hung from its top: with rows of 80, row 2 starts 160 below
    // the top edge.
    Place(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, -rowHeight * static_cast<float>(i)}, {0, rowHeight});
    item->AddComponent<Image>()->SetColor(index == value_ ? kChosenColor : kListColor);
    item->AddComponent<Button>()->onClick.Add([selfHandle, index] {
      if (Dropdown* d = selfHandle.Get()) d->Choose(index);
    });
    GameObject* label = GameObject::Create("Item Label", item);
    // Stretched over the row with a centred pivot, so a size delta of -40 leaves 20 free on the
    // left and on the right.
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kLabelPadding, 0});
    auto* text = label->AddComponent<Text>();
    text->SetText(options_[i]);
    text->SetFontSize(fontSize);
    text->SetAlignment(Alignment::MiddleLeft);
    // Option texts are shown literally, even when they contain markup.
    text->SetSupportRichText(false);
  }
  blocker_ = blocker;
  list_ = list;
}

void Dropdown::Hide() {
  Discard(list_);
  Discard(blocker_);
}

// The value is set first, so onValueChanged handlers run while the list still counts as expanded.
// Picking the current row raises nothing but still closes the list.
void Dropdown::Choose(int index) {
  SetValue(index);
  Hide();
}

void Dropdown::OnPointerClick(const PointerEventData& /*event*/) {
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

// Disabling the dropdown does not reach the pop-up, which hangs under the canvas, so it has to be
// closed here.
void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

}  // namespace engine
