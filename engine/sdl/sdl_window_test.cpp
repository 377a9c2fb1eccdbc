/*
 * Drives a real SdlWindow on SDL's offscreen video driver and checks pixels, input, application
 * state, text caching and sprite loading. Tests push made-up SDL events onto SDL's queue, let
 * PumpEvents turn them into engine calls, step the harness where a frame is needed, and then read
 * LastFrame or engine state. SdlWindowTest adds a scene shared by its tests, while tests on
 * OffscreenTest open their own window. Scene and touch positions have y up; mouse events and frame
 * pixels have y down.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/box_collider_2d.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/fingers.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/input.h"
#include "engine/physics_2d.h"
#include "engine/png_test_support.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/screen_capture.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/test_harness.h"
#include "engine/text.h"
#include "engine/ui_test_driver.h"

namespace engine::sdl {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Positions written out in the tests assume this size, and Touch divides by it to get SDL's
// fractions.
constexpr int kWidth = 450;
constexpr int kHeight = 800;

// Rounds each channel to the nearest byte, so 0.5 becomes 127.5 and then 128.
Pixel Bytes(Color c) {
  const auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

// Within a few steps per channel: renderers round blends and edges differently.
::testing::AssertionResult Near(Pixel actual, Pixel expected, int tolerance = 3) {
  // Alpha is left out of the comparison.
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance)
      return ::testing::AssertionFailure() << "pixel (" << int{actual[0]} << ", " << int{actual[1]} << ", "
                                           << int{actual[2]} << ") expected (" << int{expected[0]} << ", "
                                           << int{expected[1]} << ", " << int{expected[2]} << ")";
  return ::testing::AssertionSuccess();
}

// Window points (y down) of a screen rectangle's pixels whose colour is near `color`.
struct Span {
  int count = 0;
  // Stays -1 when nothing matched, so an upper bound on it also holds for an empty span; check
  // count beside it.
  int right = -1;
};
// The rectangle has y up and the frame's rows count down, so {25, 370, 400, 60} covers rows 800 -
// 430 = 370 to 429 and columns 25 to 424. The wide tolerance of 40 also takes in glyph edges that
// are slightly blended.
Span PixelsNear(const RgbaImage& frame, Rect screen, Pixel color) {
  Span span;
  for (int y = static_cast<int>(kHeight - screen.YMax()); y < static_cast<int>(kHeight - screen.y); ++y)
    for (int x = static_cast<int>(screen.x); x < static_cast<int>(screen.XMax()); ++x)
      if (Near(frame.At(x, y), color, 40)) {
        ++span.count;
        span.right = std::max(span.right, x);
      }
  return span;
}

// Anchored to the parent's lower-left corner, so the centre is given in plain canvas units: (225,
// 600) with size (200, 100) covers x 125 to 325 and y 550 to 650.
GameObject* UiObject(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = RectTransform::Of(go);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(centre);
  return go;
}

// SDL copies the event into its queue, so the caller may change and push the same one again. A
// failed assertion here returns from Push alone; the calling test goes on.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Takes window points with y down. Passing SDL_TOUCH_MOUSEID as `which` marks the event as one SDL
// made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The inverse of TouchToScreen for a window of the size above: screen (385, 160) gives y = 1 - 160
// / 800 = 0.8, which comes back as (1 - 0.8) * 800 = 160.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, Vector2 screen) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = screen.x / kWidth;
  e.tfinger.y = 1 - screen.y / kHeight;
  return e;
}

class OffscreenTest : public ::testing::Test {
 protected:
  // Before SDL starts: no display is needed, and the software renderer reads back the same
  // pixels everywhere.
  static void SetUpTestSuite() {
    // The last argument of setenv replaces a value that is already set, so the surrounding
    // environment cannot change which driver the tests run on.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // Else the offscreen driver shows its window surface through an EGL texture, whose library
    // keeps allocations the leak checker reports once it is unloaded.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }
  // The window changes the process-wide screen size, so a fixed size is put back for whatever test
  // runs next. Members of derived fixtures are gone by now, so their window cannot change it
  // again.
  ~OffscreenTest() override { Screen::SetSize(1080, 1920); }

  // Frames are kept because the pixel checks and SaveLastFrame read LastFrame.
  static SdlWindow::Options Options() {
    SdlWindow::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.keepLastFrame = true;
    return options;
  }

  // Built before a derived fixture's window or one local to a test, and destroyed after it: the
  // window holds a reference to the harness's runtime.
  TestHarness harness_;
};

// A button, a text, an image with a fill, a tinted and a half-transparent quad and, in the world
// behind them, a collider. The canvas is made one unit per pixel, so places read directly.
class SdlWindowTest : public OffscreenTest {
 protected:
  // The window is a member, so it is already open and has set the screen size when this body
  // builds the scene. The step at the end draws the first frame, which some tests read without
  // stepping again.
  SdlWindowTest() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->SetReferenceResolution({kWidth, kHeight});

    button_ = UiObject("Buy", canvasObject, {225, 600}, {200, 100})->AddComponent<Button>();
    button_->gameObject()->AddComponent<Image>()->SetColor(Color::Red());

    status_ = UiObject("Status", canvasObject, {225, 400}, {400, 60})->AddComponent<Text>();
    status_->SetText("Hi");
    status_->SetColor(Color::White());
    status_->SetRaycastTarget(false);
    // The new text is much longer than the old one, so a click shows in the drawn width as well as
    // in the string.
    button_->onClick.Add([this] { status_->SetText("Bought everything"); });

    timer_ = UiObject("Timer", canvasObject, {225, 150}, {200, 200})->AddComponent<Image>();
    timer_->SetColor({0, 1, 0, 1});
    timer_->SetFillMethod(FillMethod::Radial360);
    timer_->SetFillOrigin(Origin360::Top);
    timer_->SetFillAmount(0.25f);
    timer_->SetRaycastTarget(false);

    auto* glass = UiObject("Glass", canvasObject, {60, 760}, {80, 60})->AddComponent<Image>();
    glass->SetColor({0, 0, 1, 0.5f});
    auto* leaf = UiObject("Leaf", canvasObject, {390, 760}, {80, 60})->AddComponent<Image>();
    leaf->SetSprite({"Leaf"});

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>();  // 5 units up from the centre: 80 pixels a unit
    rock_ = GameObject::Create("Rock")->AddComponent<BoxCollider2D>();
    // At 80 pixels a unit from the screen centre (225, 400): x = 225 + 2 * 80 = 385 and y = 400 -
    // 3 * 80 = 160.
    rock_->gameObject()->GetTransform().SetPosition({2, -3, 0});  // screen (385, 160)

    harness_.Step();
  }

  // A frame after the queued SDL events.
  void PumpAndStep() {
    // Pumping comes first, so that the step that follows already works with the injected input.
    ASSERT_TRUE(window_.PumpEvents());
    harness_.Step();
  }

  // Being a member of the derived class, it closes before the inherited harness goes away.
  SdlWindow window_{harness_.GetRuntime(), Options()};
  UiTestDriver ui_{&harness_};
  Button* button_ = nullptr;
  Text* status_ = nullptr;
  Image* timer_ = nullptr;
  BoxCollider2D* rock_ = nullptr;
};

TEST_F(SdlWindowTest, ScreenIsTheRendererOutput) {
  EXPECT_EQ(Screen::Width(), kWidth);
  EXPECT_EQ(Screen::Height(), kHeight);
  EXPECT_EQ(window_.WindowToScreen(0, 0), (Vector2{0, kHeight}));
  // The point lies 800 - 700 = 100 above the bottom edge.
  EXPECT_EQ(window_.WindowToScreen(100, 700), (Vector2{100, 100}));

  // Resizing goes through SDL itself, not a made-up event, so the renderer's output really changes
  // and the kept frame has to follow it.
  SDL_SetWindowSize(SDL_GetWindowFromID(window_.WindowId()), 300, 500);
  PumpAndStep();
  EXPECT_EQ(Screen::Width(), 300);
  EXPECT_EQ(Screen::Height(), 500);
  EXPECT_EQ(window_.LastFrame().width, 300);
  EXPECT_EQ(window_.LastFrame().height, 500);
}

TEST_F(SdlWindowTest, DrawsEachElementWhereItIs) {
  const RgbaImage& frame = window_.LastFrame();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  const Pixel background = Bytes(SdlRenderer::kBackground);

  // Window rows count down from the top: screen y is kHeight - row.
  EXPECT_TRUE(Near(frame.At(225, 200), {255, 0, 0, 255})) << "button centre";
  // The button covers columns 125 to 325 and rows 150 to 250. This point is 5 pixels inside two of
  // its edges, and the two background points below are 5 pixels outside.
  EXPECT_TRUE(Near(frame.At(130, 155), {255, 0, 0, 255})) << "button's upper-left inside";
  EXPECT_TRUE(Near(frame.At(120, 200), background)) << "left of the button";
  EXPECT_TRUE(Near(frame.At(225, 145), background)) << "above the button";

  // A quarter sweep from the top, clockwise: the upper-right quadrant only.
  EXPECT_TRUE(Near(frame.At(275, 600), {0, 255, 0, 255})) << "fill, upper right";
  // The image's centre is at column 225 and row 800 - 150 = 650, so the four points lie 50 pixels
  // to each side of it, one in each quadrant.
  EXPECT_TRUE(Near(frame.At(175, 600), background)) << "fill, upper left";
  EXPECT_TRUE(Near(frame.At(275, 700), background)) << "fill, lower right";
  EXPECT_TRUE(Near(frame.At(175, 700), background)) << "fill, lower left";

  // Half of the background plus half of pure blue: red is 52 / 2 = 26, green 28 / 2 = 14 and blue
  // 64 / 2 + 128 = 160.
  const Pixel glass{static_cast<std::uint8_t>(background[0] / 2), static_cast<std::uint8_t>(background[1] / 2),
                    static_cast<std::uint8_t>(background[2] / 2 + 128), 255};
  EXPECT_TRUE(Near(frame.At(60, 40), glass)) << "half-transparent quad blends";
  EXPECT_TRUE(Near(frame.At(390, 40), Bytes(SdlRenderer::SpriteTint("Leaf")))) << "sprite without a picture";

  // The text: white glyph pixels from the left edge of its rectangle, over a short stretch.
  const Rect textRect{25, 370, 400, 60};
  const Span hi = PixelsNear(frame, textRect, {255, 255, 255, 255});
  // Without this bound an empty span, whose right is -1, would pass the next check.
  EXPECT_GT(hi.count, 20);
  EXPECT_LT(hi.right, 25 + 60);
  EXPECT_EQ(PixelsNear(frame, {25, 300, 400, 60}, {255, 255, 255, 255}).count, 0) << "nothing below it";
}

TEST_F(SdlWindowTest, ScreenCaptureServesTheFrameJustDrawnWhileTheWindowLives) {
  const CapturedFrame kept = ScreenCapture::Capture();
  // The fixture keeps its frames, so the capture is a copy of the kept one and matches byte for
  // byte.
  EXPECT_EQ(kept.rgba, window_.LastFrame().pixels);
  {
    // Without kept frames the capture draws the same frame again and reads it back.
    SdlWindow::Options plain = Options();
    plain.keepLastFrame = false;
    // Opening a second window replaces the first one's capture provider.
    SdlWindow other(harness_.GetRuntime(), plain);
    harness_.Step();
    const CapturedFrame drawn = ScreenCapture::Capture();
    ASSERT_EQ(drawn.width, kWidth);
    ASSERT_EQ(drawn.height, kHeight);
    // Row 200, column 225, four bytes a pixel: (200 * 450 + 225) * 4 = 360900 is the index of the
    // red byte.
    const std::size_t buttonCentre = (200u * kWidth + 225u) * 4;
    EXPECT_TRUE(Near({drawn.rgba[buttonCentre], drawn.rgba[buttonCentre + 1], drawn.rgba[buttonCentre + 2], 255},
                     {255, 0, 0, 255}));
  }
  // The second window's destructor cleared the provider, so none is left although the fixture's
  // window is still open.
  EXPECT_FALSE(ScreenCapture::IsAvailable());
}

TEST_F(SdlWindowTest, AClickChangesTheTextInTheNextFrame) {
  // Window point (225, 200) is screen (225, 600), the button's centre. Press and release go into
  // separate frames, as a real click would.
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 225, 200));
  PumpAndStep();
  Push(MouseButton(SDL_MOUSEBUTTONUP, 225, 200));
  PumpAndStep();
  EXPECT_EQ(ui_.ReadText("Status"), "Bought everything");
  const Span bought = PixelsNear(window_.LastFrame(), {25, 370, 400, 60}, {255, 255, 255, 255});
  // The short text ended less than 60 pixels in, so reaching past 200 cannot be the old frame.
  EXPECT_GT(bought.right, 25 + 200) << "the longer text is what was drawn";
}

// Position and timing are those of the click test above, so the text staying "Hi" comes from the
// mouse id alone.
TEST_F(SdlWindowTest, MouseEventsMadeFromTouchesAreDropped) {
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 225, 200, SDL_TOUCH_MOUSEID));
  PumpAndStep();
  Push(MouseButton(SDL_MOUSEBUTTONUP, 225, 200, SDL_TOUCH_MOUSEID));
  PumpAndStep();
  EXPECT_EQ(ui_.ReadText("Status"), "Hi");
}

TEST_F(SdlWindowTest, TouchesArePointersFromOneAndHitTheWorld) {
  std::vector<int> tapped;
  std::vector<Collider2D*> hits;
  const auto token = Fingers::OnFingerTap.Add([&](const Finger& finger) {
    tapped.push_back(finger.Index);
    // Casts the finger's ray into the world, which shows that a touch position also reaches
    // physics correctly.
    hits.push_back(Physics2D::GetRayIntersection(finger.GetRay()).collider);
  });
  const auto ids = [] {
    std::vector<int> out;
    for (const PointerState& p : Input::Pointers())
      if (p.pressed) out.push_back(p.id);
    return out;
  };

  // SDL's finger numbers are arbitrary: 9001 goes down first and becomes pointer 1, then 42
  // becomes pointer 2.
  Push(Touch(SDL_FINGERDOWN, 9001, {385, 160}));
  Push(Touch(SDL_FINGERDOWN, 42, {60, 400}));
  PumpAndStep();
  EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
  Push(Touch(SDL_FINGERUP, 9001, {385, 160}));
  PumpAndStep();
  // The other finger is still down, so just one tap has been seen, and its index is the pointer
  // id.
  EXPECT_EQ(tapped, std::vector<int>{1});
  EXPECT_EQ(hits, std::vector<Collider2D*>{rock_});

  Push(Touch(SDL_FINGERDOWN, 7, {20, 20}));  // the freed id is taken again
  PumpAndStep();
  // Pointer 2 was held throughout and comes first; pointer 1 went down again after it.
  EXPECT_EQ(ids(), (std::vector<int>{2, 1}));

  // Both fingers are lifted before the button is touched, so that the last touch is the only
  // pointer down.
  Push(Touch(SDL_FINGERUP, 7, {20, 20}));
  Push(Touch(SDL_FINGERUP, 42, {60, 400}));
  PumpAndStep();
  // A touch on the button clicks it as the mouse would.
  Push(Touch(SDL_FINGERDOWN, 5, {225, 600}));
  PumpAndStep();
  Push(Touch(SDL_FINGERUP, 5, {225, 600}));
  PumpAndStep();
  EXPECT_EQ(ui_.ReadText("Status"), "Bought everything");
  // The handler captures local vectors by reference, so it has to go before they do.
  Fingers::OnFingerTap.Remove(token);
}

// Records what the runtime tells components about the application.
class StateLog : public Component {
 public:
  // Set this before the first step: the callbacks use it without a null check.
  std::vector<std::string>* log = nullptr;

 protected:
  void Update() override { log->push_back("update"); }
  void OnApplicationFocus(bool focus) override { log->push_back(focus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { log->push_back("quit"); }
};

// The window id matters, since OnEvent drops window events that carry another window's id.
SDL_Event WindowEvent(std::uint32_t window, SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

TEST_F(OffscreenTest, WindowStateIsApplicationState) {
  std::vector<std::string> log;
  SdlWindow window(harness_.GetRuntime(), Options());
  GameObject::Create("Watcher")->AddComponent<StateLog>()->log = &log;
  harness_.Step();
  // Drops what the first step logged, so the checks below see only the effects of the pushed
  // events.
  log.clear();

  Push(WindowEvent(window.WindowId(), SDL_WINDOWEVENT_FOCUS_LOST));
  Push(WindowEvent(window.WindowId(), SDL_WINDOWEVENT_FOCUS_GAINED));
  Push(WindowEvent(window.WindowId() + 1, SDL_WINDOWEVENT_FOCUS_LOST));  // another window's
  ASSERT_TRUE(window.PumpEvents());
  // No step ran, so both entries came from within PumpEvents, and the event with the foreign id
  // added none.
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "focus"}));

  log.clear();
  Push(WindowEvent(window.WindowId(), SDL_WINDOWEVENT_MINIMIZED));
  ASSERT_TRUE(window.PumpEvents());
  harness_.Step(3);  // nothing ticks while minimised
  Push(WindowEvent(window.WindowId(), SDL_WINDOWEVENT_RESTORED));
  // The runtime is paused at this point, so the pump waits first; the queued event ends that wait
  // at once.
  ASSERT_TRUE(window.PumpEvents());
  harness_.Step();
  // The single update is from the step after the restore; the three steps made while paused add
  // none.
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "update"}));

  log.clear();
  Push(WindowEvent(window.WindowId(), SDL_WINDOWEVENT_CLOSE));
  // A second request to close in the same pump: Close returns early for it, so blur and quit are
  // each logged once.
  Push(SDL_Event{.type = SDL_QUIT});
  EXPECT_FALSE(window.PumpEvents());
  EXPECT_FALSE(window.IsOpen());
  EXPECT_TRUE(harness_.GetRuntime().IsQuitRequested());
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "quit"}));
}

TEST_F(OffscreenTest, EscapeIsTheBackKey) {
  SdlWindow window(harness_.GetRuntime(), Options());
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  Push(e);
  ASSERT_TRUE(window.PumpEvents());
  harness_.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // Only the type changes; the key code set above is reused for the release.
  e.type = SDL_KEYUP;
  Push(e);
  ASSERT_TRUE(window.PumpEvents());
  harness_.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

// Copies at most one byte less than the array holds, so the zeroed event always supplies the
// terminator; longer text is cut off.
SDL_Event TextInput(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// A nonzero `repeat` is how SDL marks the further presses of a key that is held down.
SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  return e;
}

TEST_F(OffscreenTest, TypingGoesToTheFocusedInputField) {
  SdlWindow window(harness_.GetRuntime(), Options());
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>()->SetReferenceResolution({kWidth, kHeight});
  GameObject* go = UiObject("Name", canvas, {225, 400}, {300, 80});
  go->AddComponent<Image>();
  auto* field = go->AddComponent<InputField>();
  std::vector<std::string> ends;
  // Collects each finished edit, so the number of entries shows how often editing ended.
  field->onEndEdit.Add([&ends](std::string text) { ends.push_back(text); });
  harness_.Step();
  const auto pumpAndStep = [&] {
    ASSERT_TRUE(window.PumpEvents());
    harness_.Step();
  };

  Push(TextInput("lost"));  // not focused yet
  pumpAndStep();
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 225, 400));
  pumpAndStep();
  Push(MouseButton(SDL_MOUSEBUTTONUP, 225, 400));
  pumpAndStep();
  ASSERT_TRUE(field->IsFocused());
  EXPECT_TRUE(SDL_IsTextInputActive());

  // The text comes in two events, and the field has to append the second to the first. The escaped
  // bytes form one two-byte character.
  Push(TextInput("Pl\xC3\xBCm"));
  Push(TextInput("vale"));
  pumpAndStep();
  EXPECT_EQ(field->GetText(), "Pl\xC3\xBCmvale");

  Push(KeyDown(SDLK_BACKSPACE));
  Push(KeyDown(SDLK_BACKSPACE, 1));  // held down: goes on deleting
  pumpAndStep();
  EXPECT_EQ(field->GetText(), "Pl\xC3\xBCmva");
  // The four deletions take a, v, m and the two-byte character, leaving "Pl". Deleting byte by
  // byte would leave half of that character behind.
  for (int i = 0; i < 4; ++i) Push(KeyDown(SDLK_BACKSPACE, 1));  // "\xC3\xBC" is one code point
  pumpAndStep();
  EXPECT_EQ(field->GetText(), "Pl");

  Push(KeyDown(SDLK_RETURN));
  // ForwardEditKey drops the repeat and OnEvent keeps it from Input, so it has no effect on either
  // path.
  Push(KeyDown(SDLK_RETURN, 1));
  pumpAndStep();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"Pl"});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "still a key for the game as well";
}

TEST_F(OffscreenTest, FontMetricsAreInstalledWhileTheWindowLives) {
  // A plain base-class measurer gives the width used without a font; the installed one has to
  // differ from it, and closing the window has to bring it back.
  const float standIn = TextMeasurer().Width("Mill", 40);
  {
    SdlWindow window(harness_.GetRuntime(), Options());
    const TextMeasurer& fonts = TextMeasurer::Current();
    const float mill = fonts.Width("Mill", 40);
    EXPECT_NE(mill, standIn);
    EXPECT_LT(fonts.Width("iiii", 40), fonts.Width("MMMM", 40)) << "a proportional font";
    // Both widths come from the same measurement at the reference size, so doubling the font size
    // doubles the result up to float rounding.
    EXPECT_NEAR(fonts.Width("Mill", 80), 2 * mill, 1e-3f);
    // Kerning and whole-pixel rounding may differ between the halves and the whole. One unit at
    // size 40 allows 64 / 40 = 1.6 pixels at the reference size.
    EXPECT_NEAR(fonts.Width("Mi", 40) + fonts.Width("ll", 40), mill, 1.0f);
    EXPECT_GT(fonts.LineHeight(40), 40);
    EXPECT_LT(fonts.LineHeight(40), 60);
  }
  EXPECT_EQ(TextMeasurer::Current().Width("Mill", 40), standIn) << "no metrics of closed fonts";
}

TEST_F(OffscreenTest, TextTexturesAreKeptUpToTheirCapacity) {
  SdlWindow window(harness_.GetRuntime(), Options());
  SdlTextCache& cache = window.Renderer().TextCache();
  const SdlTextCache::Rgba white{255, 255, 255, 255};
  const SdlTextCache::Rgba red{255, 0, 0, 255};
  for (std::size_t i = 0; i < cache.Capacity(); ++i) cache.Get("line " + std::to_string(i), 20, white);
  const std::size_t renders = cache.Renders();
  EXPECT_EQ(cache.Size(), cache.Capacity());

  cache.Get("line 0", 20, white);  // used again: now the newest
  EXPECT_EQ(cache.Renders(), renders);
  cache.Get("line 0", 21, white);  // each size and colour is a texture of its own
  cache.Get("line 0", 20, red);
  EXPECT_EQ(cache.Renders(), renders + 2);
  EXPECT_EQ(cache.Size(), cache.Capacity());

  cache.Get("line 0", 20, white);
  EXPECT_EQ(cache.Renders(), renders + 2) << "the recently used one stayed";
  cache.Get("line 1", 20, white);
  EXPECT_EQ(cache.Renders(), renders + 3) << "the least recently used ones went";
  // The reference is valid until the next Get, so this has to be the last call on the cache.
  const SdlTextCache::Entry& entry = cache.Get("line 0", 20, white);
  EXPECT_NE(entry.texture, nullptr);
  EXPECT_GT(entry.width, entry.height);
}

// A sprite with a picture on disk is drawn from it, the right way up.
TEST_F(OffscreenTest, SpritesComeFromBitmapsUnderTheDataFolder) {
  // mkdtemp writes the unique name over the X characters in place, which is why it gets the
  // string's own buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "sdl_sprites_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path data = pattern;
  // The data path belongs to the whole process, so it is saved here and put back at the end.
  const std::filesystem::path previous = Application::DataPath();
  std::filesystem::create_directories(data / "Sprites");
  {
    // Red above, blue below. (SDL's software renderer samples a 2 x 2 texture wrongly, so 4 x 4.)
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    auto* px = static_cast<Uint32*>(surface->pixels);
    // The pitch is in bytes and a pixel takes four, so dividing by 4 gives the distance between
    // rows in pixels.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        px[y * surface->pitch / 4 + x] = y < 2 ? SDL_MapRGBA(surface->format, 255, 0, 0, 255)
                                               : SDL_MapRGBA(surface->format, 0, 0, 255, 255);
    ASSERT_EQ(SDL_SaveBMP(surface, (data / "Sprites" / "Flag.bmp").c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
  }
  // Set before the first frame is drawn, because a sprite's picture is looked up once per name.
  Application::SetDataPath(data);
  {
    SdlWindow window(harness_.GetRuntime(), Options());
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->SetReferenceResolution({kWidth, kHeight});
    UiObject("Flag", canvas, {225, 400}, {200, 200})->AddComponent<Image>()->SetSprite({"Flag"});
    // As a path this would lead to the same Flag.bmp, so seeing the tint shows that the name was
    // refused and not that the file was absent.
    UiObject("Escape", canvas, {60, 60}, {40, 40})->AddComponent<Image>()->SetSprite({"../Sprites/Flag"});
    harness_.Step();
    const RgbaImage& frame = window.LastFrame();
    // The picture covers rows 300 to 500. Rows 330 and 470 lie well inside each half, away from
    // the middle, where scaling may mix the colours.
    EXPECT_TRUE(Near(frame.At(225, 330), {255, 0, 0, 255}, 40)) << "upper half";
    EXPECT_TRUE(Near(frame.At(225, 470), {0, 0, 255, 255}, 40)) << "lower half";
    EXPECT_TRUE(Near(frame.At(60, 740), Bytes(SdlRenderer::SpriteTint("../Sprites/Flag"))))
        << "a name leaving the folder is not looked up";

    const std::filesystem::path png = data / "frame.png";
    ASSERT_TRUE(window.SaveLastFrame(png));
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = test_support::DecodePng(written);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, frame.width);
    EXPECT_EQ(decoded->height, frame.height);
    // PNG is lossless, so the decoded pixels have to be equal and not just near.
    EXPECT_TRUE(decoded->rgba == frame.pixels) << "the screenshot is the frame drawn";
  }
  // The window closed with the block above, so nothing draws from the folder when it is removed.
  Application::SetDataPath(previous);
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace engine::sdl
