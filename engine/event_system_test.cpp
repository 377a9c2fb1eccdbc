/*
 * Builds small scenes of canvases, images and buttons, feeds them injected pointer events, and
 * checks which element is hit, when a click fires and how a button is tinted. Pointer tests follow
 * one order: build the scene, inject the events, step the harness by a frame, then read the
 * result. Raycast checks need no step and ask the event system directly. Tests on the fixture use
 * its harness, while the click table makes a new one for each row.
 */
#include "engine/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/i_drag_handler.h"
#include "engine/image.h"
#include "engine/log_capture.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/text.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// An element anchored at its parent's lower-left corner, covering `r` of the parent.
GameObject* Box(const std::string& name, GameObject* parent, Rect r) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = RectTransform::Of(go);
  // With both anchors on one point the size delta is the size itself, and with the pivot at the
  // lower-left corner the anchored position is that corner: {100, 100, 200, 200} spans 100 to 300
  // on both axes.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({r.width, r.height});
  rt->SetAnchoredPosition({r.x, r.y});
  // The image is what a raycast can hit; the raycast test switches elements off through it.
  go->AddComponent<Image>();
  return go;
}

GameObject* MakeCanvas(const std::string& name, int order = 0, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<Canvas>(mode)->SetSortingOrder(order);
  return go;
}

class EventSystemTest : public ::testing::Test {
 protected:
  // Both phases are injected before a single step, so the press and the release are handled in the
  // same frame.
  void Tap(Vector2 down, Vector2 up) {
    EventSystem* events = EventSystem::Current();
    events->InjectPointer(1, PointerPhase::Down, down);
    events->InjectPointer(1, PointerPhase::Up, up);
    harness_.Step();
  }
  // Turns a miss into "(none)", so a failed expectation prints a name instead of dereferencing
  // null.
  std::string TopName(Vector2 p) {
    GameObject* hit = EventSystem::Current()->Raycast(p);
    return hit != nullptr ? hit->Name() : "(none)";
  }

  // gtest builds a new fixture object for each test, so each test gets its own harness.
  TestHarness harness_;
};

struct ClickCase {
  const char* what;
  Vector2 down, up;
  bool interactable;
  int clicks;
};

TEST(EventSystemClickTest, AClickIsAPressAndReleaseOnTheSameButton) {
  // The button spans 100 to 200 on both axes, so {500, 500} misses it. Press and release each miss
  // it once, to show that a click needs both.
  const ClickCase cases[] = {
      {"press and release on it", {150, 150}, {160, 140}, true, 1},
      {"released on its label", {150, 150}, {110, 110}, true, 1},
      {"released elsewhere", {150, 150}, {500, 500}, true, 0},
      {"pressed elsewhere, released on it", {500, 500}, {150, 150}, true, 0},
      {"not interactable", {150, 150}, {150, 150}, false, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestHarness harness;
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = Box("Button", canvas, {100, 100, 100, 100});
    // A child covering 100 to 130 of the canvas on both axes. A release at {110, 110} lands on it
    // rather than on the button's own image and must still count for the button.
    Box("Label", go, {0, 0, 30, 30});
    auto* button = go->AddComponent<Button>();
    button->SetInteractable(c.interactable);
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    EventSystem* events = EventSystem::Current();
    events->InjectPointer(3, PointerPhase::Down, c.down);
    events->InjectPointer(3, PointerPhase::Up, c.up);
    harness.Step();
    EXPECT_EQ(clicks, c.clicks);
  }
}

class Journal : public Component {
 public:
  // Null until the test sets it, and Update doesn't check, so it must be set before the first
  // frame runs.
  std::vector<std::string>* lines = nullptr;

 protected:
  void Update() override { lines->push_back("Update"); }
};

TEST_F(EventSystemTest, ClicksRunInTheInputPhaseBeforeUpdate) {
  std::vector<std::string> lines;
  GameObject* canvas = MakeCanvas("Canvas");
  auto* button = Box("Button", canvas, {0, 0, 100, 100})->AddComponent<Button>();
  button->onClick.Add([&] { lines.push_back("click"); });
  harness_.Step();
  GameObject::Create("Journal")->AddComponent<Journal>()->lines = &lines;
  harness_.Step();  // the journal starts
  // Drops what the journal wrote in its first frame, leaving only the frame of the tap to compare.
  lines.clear();
  Tap({50, 50}, {50, 50});
  EXPECT_THAT(lines, ElementsAre("click", "Update"));
}

TEST_F(EventSystemTest, RaycastPicksTheTopmostTargetAsDrawn) {
  // Order 99 is above both overlay canvases, yet its panel must lose to them: overlays come before
  // world space whatever the order.
  GameObject* world = MakeCanvas("World", 99, RenderMode::WorldSpace);
  RectTransform::Of(world)->SetSizeDelta({2000, 4000});
  Box("WorldPanel", world, {0, 0, 2000, 4000});
  GameObject* hud = MakeCanvas("Hud", 0);
  GameObject* popupCanvas = MakeCanvas("Popups", 5);
  GameObject* back = Box("Back", hud, {0, 0, 500, 500});
  Box("Front", hud, {100, 100, 200, 200});
  GameObject* child = Box("ChildOfBack", back, {0, 0, 50, 50});
  Box("Popup", popupCanvas, {400, 400, 300, 300});  // created before it, drawn over the hud
  // This and the next two boxes come after Front and cover {150, 150} too. Each would win there if
  // its own way of being left out stopped working: not a raycast target, inactive object, disabled
  // image.
  GameObject* ghost = Box("Ghost", hud, {0, 0, 1080, 1920});
  ghost->GetComponent<Image>()->SetRaycastTarget(false);
  Box("Hidden", hud, {0, 0, 1080, 1920})->SetActive(false);
  Box("Disabled", hud, {0, 0, 1080, 1920})->GetComponent<Image>()->SetEnabled(false);

  EXPECT_EQ(TopName({150, 150}), "Front");        // later sibling over earlier
  EXPECT_EQ(TopName({10, 10}), "ChildOfBack");    // child over parent
  // The popup spans 400 to 700 and Back reaches 500, so both lie under this point.
  EXPECT_EQ(TopName({450, 450}), "Popup");        // higher sorting order
  EXPECT_EQ(TopName({1000, 1000}), "WorldPanel"); // only the world canvas is there
  // Results run from topmost to lowest: the child, Back, then the world panel.
  const auto all = EventSystem::Current()->RaycastAll({10, 10});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1], back);
  EXPECT_EQ(all[0], child);

  EXPECT_TRUE(EventSystem::Current()->IsPointerOverUI({450, 450}));
  world->SetActive(false);
  EXPECT_FALSE(EventSystem::Current()->IsPointerOverUI({1000, 1000}));
}

// A drag surface that records what it is told.
class Dragger : public Component, public IDragHandler {
 public:
  std::vector<Vector2> drags;
  void OnDrag(const PointerEventData& e) override { drags.push_back(e.position); }
};

TEST_F(EventSystemTest, DraggingAnotherHandlerCancelsTheClick) {
  GameObject* canvas = MakeCanvas("Canvas");
  // The list takes drags and its row takes clicks, so a press on the row can turn into either.
  GameObject* list = Box("List", canvas, {0, 0, 500, 500});
  auto* dragger = list->AddComponent<Dragger>();
  auto* button = Box("Row", list, {0, 0, 500, 100})->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  EventSystem* events = EventSystem::Current();

  // Below the threshold: still a click, no drag.
  events->InjectPointer(1, PointerPhase::Down, {50, 50});
  events->InjectPointer(1, PointerPhase::Move, {55, 50});
  events->InjectPointer(1, PointerPhase::Up, {55, 50});
  harness_.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(dragger->drags.empty());

  events->InjectPointer(1, PointerPhase::Down, {50, 50});
  // 20 units from the press, past the threshold that the 5 units above stayed under. This move is
  // itself reported as the first drag.
  events->InjectPointer(1, PointerPhase::Move, {50, 70});
  events->InjectPointer(1, PointerPhase::Move, {50, 80});
  // Still on the row, which reaches y 100, so only the drag can have stopped the click.
  events->InjectPointer(1, PointerPhase::Up, {50, 80});
  harness_.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(dragger->drags, ElementsAre(Vector2{50, 70}, Vector2{50, 80}));
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
  LogCapture log;
  GameObject* canvas = MakeCanvas("Canvas");
  auto* first = Box("First", canvas, {0, 0, 100, 100})->AddComponent<Button>();
  auto* second = Box("Second", canvas, {200, 0, 100, 100})->AddComponent<Button>();
  first->onClick.Add([] { throw std::runtime_error("click failed"); });
  int clicks = 0;
  second->onClick.Add([&] { ++clicks; });
  EventSystem* events = EventSystem::Current();
  events->InjectPointer(1, PointerPhase::Down, {50, 50});
  events->InjectPointer(1, PointerPhase::Up, {50, 50});
  events->InjectPointer(2, PointerPhase::Down, {250, 50});
  events->InjectPointer(2, PointerPhase::Up, {250, 50});
  // Both pointers are handled in this one step, so the second click shows that the exception did
  // not end the frame's input.
  harness_.Step();
  EXPECT_TRUE(log.Contains(LogType::Exception, "click failed"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressAndDisabledLooksTintTheTargetGraphic) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* go = Box("Button", canvas, {0, 0, 100, 100});
  auto* button = go->AddComponent<Button>();
  Image* image = go->GetComponent<Image>();
  // Press and release get a step each, unlike in Tap, so the pressed tint can be read in between.
  EventSystem::Current()->InjectPointer(1, PointerPhase::Down, {50, 50});
  harness_.Step();
  EXPECT_EQ(image->Tint(), Selectable::kPressedTint);
  EventSystem::Current()->InjectPointer(1, PointerPhase::Up, {50, 50});
  harness_.Step();
  EXPECT_EQ(image->Tint(), Color::White());
  button->SetInteractable(false);
  // No step is needed here: the tint changes within SetInteractable.
  EXPECT_EQ(image->Tint(), Selectable::kDisabledTint);
}

}  // namespace
}  // namespace engine
