/*
 * Builds small scenes of canvases, cameras, images, text and particle emitters and compares the
 * DrawList from DrawList::Build() with expected commands. The order tests reduce the list to its
 * source names, while the placement tests work out screen rectangles, corners and triangles by
 * hand. Helpers create the scene objects once a test has its TestHarness, and tests often change
 * the scene and build again, since a built list does not follow later changes. Pixel figures rest
 * on a 1080 x 1920 screen with its centre at (540, 960).
 */
#include "engine/draw_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_emitter.h"
#include "engine/rect_transform.h"
#include "engine/test_harness.h"
#include "engine/text.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Gives one name per command, not per object, so an emitter with two live particles shows up twice
// in a row.
std::vector<std::string> Sources(const DrawList& list) {
  std::vector<std::string> names;
  for (const DrawCommand& c : list) names.push_back(c.source);
  return names;
}

// The object's name becomes the `source` of its command, which is how the order tests recognise
// it. With no sprite set the image comes out as a plain Quad.
GameObject* ImageObject(const std::string& name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<Image>();
  return go;
}

// Created without a parent, so the canvas is a root, the kind of canvas Build() starts its walks
// from.
GameObject* CanvasObject(const std::string& name, int order, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<Canvas>(mode)->SetSortingOrder(order);
  return go;
}

// Creation order and sorting order disagree on purpose: Popups is made before Hud but sorts above
// it, and World has the highest order yet draws first, because Build() finishes the world passes
// before the overlay canvases.
TEST(DrawListTest, CommandsComeInDrawOrder) {
  TestHarness harness;
  GameObject* popups = CanvasObject("Popups", 1);
  GameObject* hud = CanvasObject("Hud", 0);
  GameObject* world = CanvasObject("World", 7, RenderMode::WorldSpace);
  ImageObject("Popup", popups);
  GameObject* panel = ImageObject("Panel", hud);
  ImageObject("PanelIcon", panel);
  ImageObject("PanelLabel", panel);
  GameObject* hidden = ImageObject("Hidden", hud);
  ImageObject("UnderHidden", hidden);
  hidden->SetActive(false);
  GameObject* disabled = ImageObject("Disabled", hud);
  disabled->GetComponent<Image>()->SetEnabled(false);
  ImageObject("UnderDisabled", disabled);  // a disabled graphic hides only itself
  ImageObject("Invisible", hud)->GetComponent<Image>()->SetColor(Color::Clear());
  ImageObject("Sign", world);

  // WalkCanvas returns at an inactive object, so UnderHidden goes with Hidden, but it still
  // descends below a disabled graphic, so UnderDisabled stays. The fully transparent image yields
  // no command.
  EXPECT_THAT(Sources(DrawList::Build()),
              ElementsAre("Sign", "Panel", "PanelIcon", "PanelLabel", "UnderDisabled", "Popup"));
  // Hud has four children, so index 5 lies past the end and Panel lands last among them. Its icon
  // and label move with it, as the walk goes depth first.
  panel->SetSiblingIndex(5);
  EXPECT_THAT(Sources(DrawList::Build()),
              ElementsAre("Sign", "UnderDisabled", "Panel", "PanelIcon", "PanelLabel", "Popup"));
}

TEST(DrawListTest, PlacementCarriesRotationScaleAndTint) {
  TestHarness harness;
  GameObject* hud = CanvasObject("Hud", 0);
  GameObject* go = ImageObject("Arrow", hud);
  RectTransform::Of(go)->SetSizeDelta({200, 100});
  go->GetTransform().SetLocalRotation(90);
  // The image is pure red at full alpha, so multiplying by the disabled tint leaves the tint's own
  // red and alpha to compare with below.
  go->AddComponent<Button>()->SetInteractable(false);
  go->GetComponent<Image>()->SetColor({1, 0, 0, 1});

  const DrawList list = DrawList::Build();
  ASSERT_EQ(list.Size(), 1u);
  const DrawCommand& c = list.Commands()[0];
  EXPECT_EQ(c.kind, DrawKind::Quad);
  // 200 x 100 about (540, 960) starts at (540 - 100, 960 - 50). A quarter turn counter-clockwise
  // takes the lower-left offset (-100, -50) to (50, -100), hence the corner (590, 860) below.
  EXPECT_EQ(c.rect, (Rect{440, 910, 200, 100}));  // before rotation, about the screen centre
  EXPECT_NEAR(c.rotation, 90, 1e-3f);
  EXPECT_EQ(c.pivot, (Vector2{540, 960}));
  EXPECT_NEAR(c.corners[0].x, 590, 1e-3f);  // lower-left corner turned to the lower right
  EXPECT_NEAR(c.corners[0].y, 860, 1e-3f);
  EXPECT_NEAR(c.color.r, Selectable::kDisabledTint.r, 1e-6f);
  EXPECT_NEAR(c.color.a, Selectable::kDisabledTint.a, 1e-6f);
}

struct AlignCase {
  Alignment alignment;
  Vector2 firstRunTopLeft;  // text "ab\nabcd" at size 10 in a 100 x 60 rect at (0, 0)
};

TEST(DrawListTest, TextRunsArePlacedByAlignment) {
  const AlignCase cases[] = {
      {Alignment::UpperLeft, {0, 60}},
      {Alignment::MiddleCenter, {45, 42}},  // each line centred on its own
      {Alignment::LowerRight, {90, 24}},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    // A harness for each case keeps the label of one case out of the next, where exactly one
    // command is expected.
    TestHarness harness;
    GameObject* hud = CanvasObject("Hud", 0);
    GameObject* go = GameObject::Create("Label", hud);
    RectTransform* rt = RectTransform::Of(go);
    // With anchors and pivot at the lower-left, the rect's corner is the screen origin and the
    // expected figures need no offset.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({100, 60});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetAlignment(c.alignment);
    // The colour tag must not reach the run's text or count towards its width; it only sets the
    // colour of the first run.
    text->SetText("<color=red>ab</color>\nabcd");
    const DrawList list = DrawList::Build();
    ASSERT_EQ(list.Size(), 1u);
    const DrawCommand& cmd = list.Commands()[0];
    EXPECT_EQ(cmd.kind, DrawKind::Text);
    EXPECT_FLOAT_EQ(cmd.fontSize, 10);
    ASSERT_EQ(cmd.runs.size(), 2u);
    EXPECT_EQ(cmd.runs[0].text, "ab");
    EXPECT_EQ(cmd.runs[0].color, Color::Red());
    EXPECT_EQ(cmd.runs[0].rect, (Rect{c.firstRunTopLeft.x, c.firstRunTopLeft.y - 12, 10, 12}));
    // `y` is the bottom edge of a run and y points up, so the second line's bottom is two line
    // heights below the top of the first.
    EXPECT_EQ(cmd.runs[1].rect.y, c.firstRunTopLeft.y - 24);
  }
}

// A plain projection rather than a Camera, so the cast in InPass gives null and the canvas is
// drawn in the first pass, even when there is no main camera.
class TenPixelsPerUnit : public ICameraProjection {
 public:
  Vector2 WorldToScreen(Vector3 world) const override { return {world.x * 10, world.y * 10}; }
};

TEST(DrawListTest, WorldSpaceCanvasesAreProjectedAndTextScales) {
  TestHarness harness;
  TenPixelsPerUnit camera;
  GameObject* world = CanvasObject("World", 0, RenderMode::WorldSpace);
  world->GetComponent<Canvas>()->SetWorldCamera(&camera);
  world->GetTransform().SetPosition({50, 100, 0});
  RectTransform::Of(world)->SetSizeDelta({8, 2});
  auto* text = world->AddComponent<Text>();
  text->SetFontSize(1);
  text->SetText("Lv 3");

  const DrawList list = DrawList::Build();
  ASSERT_EQ(list.Size(), 1u);
  // The position (50, 100) maps to (500, 1000) and 8 x 2 units to 80 x 20 pixels, centred there:
  // 500 - 40 = 460 and 1000 - 10 = 990. The font size grows by the same factor of ten.
  EXPECT_EQ(list.Commands()[0].rect, (Rect{460, 990, 80, 20}));
  EXPECT_FLOAT_EQ(list.Commands()[0].fontSize, 10);
}

// Two motionless particles of size `size` in `color` at the object's position.
ParticleEmitter* Emitter(const std::string& name, GameObject* parent, Vector3 position, float size = 2,
                         Color color = Color::Red()) {
  GameObject* go = GameObject::Create(name, parent);
  go->GetTransform().SetPosition(position);
  ParticleBurst burst;
  burst.count = 2;
  // Equal minimum and maximum leave nothing to chance, so the tests can compare exact rectangles.
  burst.speedMin = burst.speedMax = 0;
  burst.lifetimeMin = burst.lifetimeMax = 10;
  burst.startSizeMin = burst.startSizeMax = size;
  burst.startColor = color;
  auto* emitter = go->AddComponent<ParticleEmitter>(burst);
  emitter->Emit();
  return emitter;
}

// Without this object Build() makes a single pass with no camera, which leaves out particles that
// are on no canvas.
GameObject* MainCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->GetTransform().SetPosition({0, 0, -10});
  go->AddComponent<Camera>();  // 1920 pixels over 10 units: 192 a unit, (0, 0) at the centre
  return go;
}

TEST(DrawListTest, ParticlesDrawWhereTheirEmitterSits) {
  TestHarness harness;
  TenPixelsPerUnit projection;
  MainCamera();
  GameObject* popups = CanvasObject("Popups", 1);
  GameObject* hud = CanvasObject("Hud", 0);
  GameObject* world = CanvasObject("World", 0, RenderMode::WorldSpace);
  world->GetComponent<Canvas>()->SetWorldCamera(&projection);
  ImageObject("Popup", popups);
  GameObject* panel = ImageObject("Panel", hud);
  Emitter("Burst", panel, {100, 200, 0});  // no graphic of its own: still after its parent's
  ImageObject("Icon", panel);
  Emitter("Off", hud, {0, 0, 0})->SetEnabled(false);
  // Enabled but without live particles, so it adds no command, whereas Off is dropped for being
  // disabled.
  Emitter("Spent", hud, {0, 0, 0})->Clear();
  ImageObject("Sign", world);
  Emitter("Embers", world, {0, 0, 0});
  // With no parent there is no root canvas, so the emitter is drawn by AppendWorldParticles
  // through the main camera, after the world-space canvases of that pass.
  Emitter("Smoke", nullptr, {1, 2, 0});
  Emitter("Faded", nullptr, {0, 0, 0}, 2, Color::Clear());
  Emitter("Gone", nullptr, {0, 0, 0})->gameObject()->SetActive(false);

  EXPECT_THAT(Sources(DrawList::Build()), ElementsAre("Sign", "Embers", "Embers", "Smoke", "Smoke", "Panel", "Burst",
                                                      "Burst", "Icon", "Popup"));

  hud->SetActive(false);
  popups->SetActive(false);
  EXPECT_THAT(Sources(DrawList::Build()), ElementsAre("Sign", "Embers", "Embers", "Smoke", "Smoke"))
      << "with no overlay canvas the world's particles come last";
}

TEST(DrawListTest, ParticlesAreSquaresOfTheirSizeThroughTheirProjection) {
  TestHarness harness;
  TenPixelsPerUnit projection;
  GameObject* world = CanvasObject("World", 0, RenderMode::WorldSpace);
  world->GetComponent<Canvas>()->SetWorldCamera(&projection);
  GameObject* hud = CanvasObject("Hud", 0);
  auto* embers = Emitter("Embers", world, {50, 100, 0});
  Emitter("Sparks", hud, {300, 400, 0}, 8, Color::White());
  auto* smoke = Emitter("Smoke", nullptr, {1, 2, 0}, 0.5f);
  EXPECT_THAT(Sources(DrawList::Build()), ElementsAre("Embers", "Embers", "Sparks", "Sparks"))
      << "no camera, no world particles";

  MainCamera();
  // Leaves two commands each for Smoke and Sparks, so the loop below finds the first of each at
  // index 0 and 2.
  embers->Clear();
  const DrawList list = DrawList::Build();
  ASSERT_THAT(Sources(list), ElementsAre("Smoke", "Smoke", "Sparks", "Sparks"));
  ASSERT_EQ(smoke->Particles().size(), 2u);
  struct Expected {
    Rect rect;
    Color color;
  };
  // Smoke at (1, 2) maps to (540 + 192, 960 + 384) = (732, 1344). Its size 0.5 becomes 96 pixels,
  // so the square starts 48 lower on both axes, at (684, 1296).
  const Expected expected[] = {
      {{684, 1296, 96, 96}, Color::Red()},   // the camera's 192 pixels a unit about (732, 1344)
      {{296, 396, 8, 8}, Color::White()},    // an overlay canvas's world is its pixels
  };
  for (int i = 0; i < 2; ++i) {
    const DrawCommand& c = list.Commands()[static_cast<std::size_t>(i * 2)];
    SCOPED_TRACE(c.source);
    EXPECT_EQ(c.kind, DrawKind::Quad);
    EXPECT_EQ(c.color, expected[i].color);
    EXPECT_EQ(c.rect, expected[i].rect);
    EXPECT_NEAR(c.rotation, 0, 1e-4f);
    const Rect r = expected[i].rect;
    // Place() computes the corners and `rect` by separate routes; without rotation the two must
    // agree.
    EXPECT_EQ(c.corners, (std::array<Vector2, 4>{Vector2{r.x, r.y}, Vector2{r.XMax(), r.y},
                                                  Vector2{r.XMax(), r.YMax()}, Vector2{r.x, r.YMax()}}));
    ASSERT_EQ(c.triangles.size(), 6u);
    // Two triangles without overlap that make up the square.
    float area = 0;
    for (std::size_t t = 0; t < 6; t += 3) {
      const Vector2 a = c.triangles[t].position;
      const Vector2 b = c.triangles[t + 1].position;
      const Vector2 d = c.triangles[t + 2].position;
      // Half the cross product of two edges is a triangle's area, and the absolute value makes the
      // winding irrelevant. For Smoke each half is 96 * 96 / 2 = 4608, together 9216.
      area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, r.width * r.height, 1e-2f);
  }

  // Under a world-space canvas: through the canvas's camera, not the main one.
  embers->Emit();
  const DrawList withEmbers = DrawList::Build();
  ASSERT_THAT(Sources(withEmbers), ElementsAre("Embers", "Embers", "Smoke", "Smoke", "Sparks", "Sparks"));
  // At ten pixels a unit the centre is (500, 1000) and the size 2 becomes 20; the main camera
  // would give 192 pixels a unit instead.
  EXPECT_EQ(withEmbers.Commands()[0].rect, (Rect{490, 990, 20, 20}));
}

// The world in camera passes: the main camera's, then its stacked overlay cameras', each drawing
// the layers of its mask; the overlay canvases over all of them.
TEST(DrawListTest, EachCameraOfTheStackDrawsItsLayersAfterTheMainCamera) {
  TestHarness harness;
  constexpr int kNewsLayer = 8;
  Camera* main = MainCamera()->GetComponent<Camera>();
  main->SetCullingMask(Camera::kEverything & ~(1u << kNewsLayer));
  GameObject* newsObject = GameObject::Create("NewsCamera");
  // Far from the main camera's view, so a position on the screen tells which camera projected it.
  newsObject->GetTransform().SetPosition({100, 0, -10});
  auto* news = newsObject->AddComponent<Camera>();
  news->SetRenderType(CameraRenderType::Overlay);
  news->SetCullingMask(1u << kNewsLayer);

  GameObject* tree = CanvasObject("Tree", 5, RenderMode::WorldSpace);
  tree->GetComponent<Canvas>()->SetWorldCamera(main);
  ImageObject("Trunk", tree);
  GameObject* set = CanvasObject("NewsSet", 0, RenderMode::WorldSpace);
  set->GetComponent<Canvas>()->SetWorldCamera(news);
  // InPass tests the layer of the canvas object alone, so Anchor needs no layer of its own. The
  // sorting order 0, below Tree's 5, does not bring this canvas forward, as passes come before
  // sorting order.
  set->SetLayer(kNewsLayer);
  set->GetTransform().SetPosition({100, 0, 0});
  ImageObject("Anchor", set);
  Emitter("Leaves", nullptr, {0, 0, 0});
  Emitter("Confetti", nullptr, {100, 0, 0})->gameObject()->SetLayer(kNewsLayer);
  ImageObject("Hud", CanvasObject("HudCanvas", 0));

  // NewsSet belongs to the pass of an overlay camera that is not in the stack, so no pass takes
  // it, and Confetti lies on the layer masked out of the main camera.
  EXPECT_THAT(Sources(DrawList::Build()), ElementsAre("Trunk", "Leaves", "Leaves", "Hud"))
      << "an overlay camera out of the stack draws nothing";

  main->AddToStack(news);
  const DrawList stacked = DrawList::Build();
  EXPECT_THAT(Sources(stacked),
              ElementsAre("Trunk", "Leaves", "Leaves", "Anchor", "Confetti", "Confetti", "Hud"));
  const auto confetti = std::find_if(stacked.begin(), stacked.end(),
                                     [](const DrawCommand& c) { return c.source == "Confetti"; });
  // The emitter and the news camera share x = 100, which gives the screen centre. Through the main
  // camera it would be 540 + 100 * 192 = 19740.
  EXPECT_EQ(confetti->rect.x + confetti->rect.width / 2, 540) << "seen through the news camera, at its centre";

  // The camera still has its pass, but Draws() refuses both the canvas and the emitters in it.
  news->SetCullingMask(0);
  EXPECT_THAT(Sources(DrawList::Build()), ElementsAre("Trunk", "Leaves", "Leaves", "Hud"))
      << "a camera with an empty mask draws nothing";
  news->SetCullingMask(Camera::kEverything);
  news->SetEnabled(false);
  EXPECT_THAT(Sources(DrawList::Build()), ElementsAre("Trunk", "Leaves", "Leaves", "Hud"))
      << "a disabled overlay camera is left out of the stack's passes";
  news->SetEnabled(true);
  // Leaves lies 100 units to the side of the news camera and is listed all the same, since
  // commands are not dropped for being off the screen. It precedes Confetti because it was enabled
  // first.
  EXPECT_THAT(Sources(DrawList::Build()), ElementsAre("Trunk", "Leaves", "Leaves", "Anchor", "Leaves", "Leaves",
                                                      "Confetti", "Confetti", "Hud"))
      << "with every layer the overlay camera draws the free world again; the tree's canvas stays the main camera's";
}

}  // namespace
}  // namespace engine
