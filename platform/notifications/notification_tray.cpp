/*
 * Draws the service's tray as an overlay panel and gives the service its per-frame poll. Show()
 * builds the fixed parts, namely the panel, header and clear button, and Refresh() rebuilds the
 * entry rows from the current tray. Update() polls first and redraws only when the tray version
 * differs from the one last drawn. The service is held weakly, so the component stops polling once
 * its owner lets go of it.
 */
#include "platform/notifications/notification_tray.h"

#include <algorithm>
#include <string>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "platform/notifications/local_notification_platform.h"
#include "platform/stand_in/overlay_ui.h"

namespace platform {

namespace {

constexpr float kInset = 30;
constexpr float kHeaderHeight = 110;
constexpr float kEntryHeight = 190;
constexpr float kFooterHeight = 150;

// A band of the parent's width `top` units below its top edge.
engine::GameObject* Row(const std::string& name, engine::GameObject* parent, float top, float height, float inset) {
  engine::GameObject* row = engine::GameObject::Create(name, parent);
  // The anchors span the parent's top edge, so the width is given as a difference: an inset of 40
  // makes the row 80 narrower, centred by the pivot. Downward offsets are negative, hence -top.
  auto* rect = engine::RectTransform::Of(row);
  rect->SetAnchors({0, 1}, {1, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetSizeDelta({-2 * inset, height});
  rect->SetAnchoredPosition({0, -top});
  return row;
}

}  // namespace

NotificationTray* NotificationTray::Show(const std::shared_ptr<LocalNotificationPlatform>& platform) {
  if (engine::Runtime::Current() == nullptr) return nullptr;
  engine::GameObject* root = OverlayUi::KeptCanvas("NotificationTray", 10);
  engine::GameObject* panel = OverlayUi::TopBand("TrayPanel", root, kHeaderHeight + kFooterHeight, kInset);
  OverlayUi::Fill(panel, engine::Color::FromBytes(245, 245, 248, 245));
  auto* header = OverlayUi::Label(Row("TrayHeader", panel, 0, kHeaderHeight, 40), "Notifications", 48,
                                  engine::Color::FromBytes(60, 60, 70));
  header->SetAlignment(engine::Alignment::MiddleLeft);
  engine::Button* clear = OverlayUi::LabelledButton("TrayClearButton", panel, {0, 0}, {300, 110}, "Clear");
  // Anchor and pivot are moved to the panel's bottom right corner, so the button stays in the
  // footer whatever height Refresh() gives the panel.
  auto* clearRect = engine::RectTransform::Of(clear->gameObject());
  clearRect->SetAnchors({1, 0}, {1, 0});
  clearRect->SetPivot({1, 0});
  clearRect->SetAnchoredPosition({-30, 20});
  return root->AddComponent<NotificationTray>(platform, panel, clear);
}

NotificationTray::NotificationTray(std::weak_ptr<LocalNotificationPlatform> platform, engine::GameObject* panel,
                                   engine::Button* clear)
    : platform(std::move(platform)), panel(panel), clearButton(clear) {}

// Drawing here shows what the service delivered while loading, without waiting for the first
// Update(). The click handler is taken off again in OnDestroy().
void NotificationTray::Awake() {
  if (auto* b = clearButton.Get()) b->onClick.Add(this, &NotificationTray::Clear);
  Refresh();
}

void NotificationTray::OnDestroy() {
  if (auto* b = clearButton.Get()) b->onClick.Remove(this, &NotificationTray::Clear);
}

void NotificationTray::Update() {
  const auto source = platform.lock();
  if (!source) return;
  // Handlers run inside Poll() and may cancel what just arrived. Comparing versions afterwards
  // means such an entry never gets a row.
  source->Poll();
  if (source->TrayVersion() != shownVersion) Refresh();
}

void NotificationTray::Clear() {
  if (const auto source = platform.lock()) source->ClearTray();
  // Redrawing at once hides the panel on the click itself and stores the new version, so the next
  // Update() finds nothing to do.
  Refresh();
}

void NotificationTray::Refresh() {
  const auto source = platform.lock();
  // Only the outer rows are listed; titles and texts are their children and go with them. A handle
  // whose object is already gone yields null and is skipped.
  for (auto& handle : shown) {
    if (auto* old = handle.Get()) {
      // Out of sight (and of the test driver) at once; freed at the end of the frame.
      old->SetActive(false);
      engine::Object::Destroy(old);
    }
  }
  shown.clear();
  const std::vector<LocalNotificationPlatform::Entry> tray =
      source ? source->Tray() : std::vector<LocalNotificationPlatform::Entry>{};
  // Stored before the early returns below, so a hidden panel is not refreshed again every frame.
  // Real versions start at 0, so -1 matches none of them.
  shownVersion = source ? source->TrayVersion() : -1;
  engine::GameObject* panelObject = panel.Get();
  if (panelObject == nullptr) return;
  panelObject->SetActive(!tray.empty());
  if (tray.empty()) return;

  // The newest are the ones a full tray keeps in view.
  const std::size_t hidden = tray.size() > kMaxShown ? tray.size() - kMaxShown : 0;
  // The tray is ordered oldest first, so the hidden ones are at its front. With two entries more
  // than kMaxShown, hidden is 2 and drawing starts at tray[2].
  const auto count = static_cast<int>(tray.size() - hidden);
  // Sized first: the rows hang from its top edge.
  const float height = kHeaderHeight + static_cast<float>(count) * kEntryHeight + (hidden > 0 ? 50.0f : 0.0f) + kFooterHeight;
  // Two entries and none hidden give 110 + 2 * 190 + 150 = 640; a "more" line adds 50.
  engine::RectTransform::Of(panelObject)->SetSizeDelta({-2 * kInset, height});
  // Row 0 starts at 110 and row 1 at 300, each 170 high, which leaves a gap of 20. Names count
  // from the oldest entry shown, not from the oldest in the tray.
  for (int i = 0; i < count; ++i) {
    const auto& entry = tray[hidden + static_cast<std::size_t>(i)].notification;
    const std::string name = "TrayEntry" + std::to_string(i);
    engine::GameObject* row =
        Row(name, panelObject, kHeaderHeight + static_cast<float>(i) * kEntryHeight, kEntryHeight - 20, 30);
    OverlayUi::Fill(row, engine::Color::White(), false);
    auto* title = OverlayUi::Label(Row(name + "Title", row, 15, 60, 30), entry.title, 42);
    title->SetAlignment(engine::Alignment::MiddleLeft);
    auto* text = OverlayUi::Label(Row(name + "Text", row, 80, 85, 30), entry.text, 34,
                                  engine::Color::FromBytes(70, 70, 80));
    text->SetAlignment(engine::Alignment::UpperLeft);
    shown.emplace_back(row);
  }
  if (hidden > 0) {
    engine::GameObject* more =
        Row("TrayMore", panelObject, kHeaderHeight + static_cast<float>(count) * kEntryHeight, 50, 40);
    OverlayUi::Label(more, "and " + std::to_string(hidden) + " more", 34, engine::Color::FromBytes(90, 90, 100))
        ->SetAlignment(engine::Alignment::MiddleLeft);
    // Listed with the rows so that the next Refresh() removes it as well.
    shown.emplace_back(more);
  }
}

}  // namespace platform
