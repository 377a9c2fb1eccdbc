/*
 * Builds a one-page gallery of interface widgets in code: small helpers create images and texts,
 * and one function for each widget wires it to a label. The page is a single column laid out by
 * hand, with every row given as a distance down from the canvas top. Widget callbacks hold their
 * labels through handles and test them before use, so a callback that outlives its label does
 * nothing. Starting values are set without notifying, so each label is first written with text
 * that matches its widget.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "audio/sound_names.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "engine/tweens.h"
#include "foundation/bundle_resources.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kPanel = Color::FromBytes(78, 46, 94);
constexpr Color kAccent = Color::FromBytes(244, 162, 60);
constexpr Color kCream = Color::FromBytes(255, 244, 214);
constexpr Color kTrack = Color::FromBytes(40, 22, 50);
constexpr Color kGreen = Color::FromBytes(112, 200, 120);

// Placed from the top centre of its parent: `y` is how far down its centre sits.
GameObject* Place(GameObject* go, float y, Vector2 size, float x = 0) {
  engine::RectTransform* rt = engine::RectTransform::Of(go);
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetSizeDelta(size);
  // Positions grow upwards from the top anchor, so the distance is negated: 430 down becomes -430.
  rt->SetAnchoredPosition({x, -y});
  return go;
}

engine::Image* AddImage(GameObject* parent, const std::string& name, Color color) {
  auto* image = GameObject::Create(name, parent)->AddComponent<engine::Image>();
  image->SetColor(color);
  return image;
}

engine::Text* AddText(GameObject* parent, const std::string& name, const std::string& text, float size,
                      Color color = kCream, engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* label = GameObject::Create(name, parent)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  // Texts let taps through; otherwise the label stretched over the button would take the presses
  // meant for it.
  label->SetRaycastTarget(false);
  return label;
}

// Fills the parent's rectangle.
void Stretch(GameObject* go) {
  engine::RectTransform* rt = engine::RectTransform::Of(go);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
}

// Keeps the singular right: 0 gives "Not clicked yet", 1 gives "Clicked 1 time" and 2 gives
// "Clicked 2 times".
std::string ClickText(int clicks) {
  if (clicks == 0) return "Not clicked yet";
  return "Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times");
}

std::string SliderText(float value) {
  // Rounds to the nearest percent where a plain cast would cut off: 0.256 reads 26%, not 25%.
  return "Slider: " + std::to_string(static_cast<int>(std::lround(value * 100))) + "%";
}

void BuildButton(GameObject* canvas) {
  engine::Image* image = AddImage(canvas, "DemoButton", kAccent);
  GameObject* go = Place(image->gameObject(), 430, {640, 150});
  auto* button = go->AddComponent<engine::Button>();
  Stretch(AddText(go, "DemoButtonLabel", "Press me", 60, kTrack)->gameObject());
  // A click sounds like the game's buttons: the first generated variant of the generic click.
  auto* source = go->AddComponent<engine::AudioSource>();
  // The source must stay silent when the scene opens; only the click handler plays it.
  source->SetPlayOnAwake(false);
  source->SetClip(KorvixGames::AssetBundleSimplified::BundleResources::LoadAsset<engine::AudioClip>(
      "game-sounds", std::string(Plumvale2::Audio::SoundNames::SFX_CLICK_GENERIC_) + "1"));

  engine::Text* status = AddText(canvas, "ClickStatus", ClickText(0), 48);
  Place(status->gameObject(), 560, {900, 70});
  // The count is shared with the handler, which keeps it alive after this function returns. Each
  // build of the scene makes a new one, so counting starts again from 0.
  auto clicks = std::make_shared<int>(0);
  button->onClick.Add([clicks, status = engine::Handle<engine::Text>(status),
                       click = engine::Handle<engine::AudioSource>(source)] {
    ++*clicks;
    if (engine::AudioSource* sound = click.Get()) sound->Play();
    if (engine::Text* text = status.Get()) text->SetText(ClickText(*clicks));
  });
}

void BuildRadialFill(GameObject* canvas) {
  // The track is 320 across and the dial 300 on the same centre, so a rim 10 wide stays visible
  // round the full dial.
  Place(AddImage(canvas, "DialTrack", kTrack)->gameObject(), 820, {320, 320});
  engine::Image* dial = AddImage(canvas, "RadialFill", kGreen);
  Place(dial->gameObject(), 820, {300, 300});
  dial->SetRaycastTarget(false);
  dial->SetFillMethod(engine::FillMethod::Radial360);
  dial->SetFillOrigin(engine::Origin360::Top);
  dial->SetFillClockwise(true);
  // The sweep starts from this value: it runs from 0 to 1 in three seconds at an even pace, then
  // starts again from 0, with -1 meaning no end to the loops.
  dial->SetFillAmount(0);
  // Tied to the image, so the tween dies with it and the captured pointer is never stale.
  engine::Tweens::To([dial] { return dial->FillAmount(); }, [dial](float v) { dial->SetFillAmount(v); }, 1.0f, 3.0)
      ->SetLoops(-1)
      .SetEase(engine::Ease::Linear)
      .SetTarget(dial->gameObject());
  Place(AddText(canvas, "RadialLabel", "Radial fill", 44)->gameObject(), 1020, {600, 60});
}

void BuildToggle(GameObject* canvas) {
  engine::Image* box = AddImage(canvas, "DemoToggle", kCream);
  GameObject* go = Place(box->gameObject(), 1160, {100, 100}, -300);
  engine::Image* check = AddImage(go, "Checkmark", kGreen);
  // Only the size is set: Place would hang the mark from the top edge of the box.
  engine::RectTransform::Of(check->gameObject())->SetSizeDelta({64, 64});
  // A tap on the mark has to reach the box beneath, which carries the toggle.
  check->SetRaycastTarget(false);
  auto* toggle = go->AddComponent<engine::Toggle>();
  toggle->SetGraphic(check);
  // No callback runs here, so the label below has to be created with the text for "on".
  toggle->SetIsOnWithoutNotify(true);

  engine::Text* label = AddText(canvas, "ToggleLabel", "Toggle: on", 48, kCream, engine::Alignment::MiddleLeft);
  // The label is 520 wide and centred at 60, so it begins at -200; the box ends at -250, which
  // leaves a gap of 50 between them.
  Place(label->gameObject(), 1160, {520, 80}, 60);
  toggle->onValueChanged.Add([label = engine::Handle<engine::Text>(label)](bool on) {
    if (engine::Text* text = label.Get()) text->SetText(on ? "Toggle: on" : "Toggle: off");
  });
}

void BuildSlider(GameObject* canvas) {
  engine::Image* track = AddImage(canvas, "DemoSlider", kTrack);
  GameObject* go = Place(track->gameObject(), 1340, {800, 40});
  engine::Image* fill = AddImage(go, "SliderFill", kAccent);
  engine::RectTransform* fillRect = engine::RectTransform::Of(fill->gameObject());
  // The fill begins as a strip of no width on the track's left edge and as tall as the track; the
  // slider is handed its rectangle below and sizes it by the value.
  fillRect->SetAnchors({0, 0}, {0, 1});
  fillRect->SetPivot({0, 0.5f});
  fillRect->SetSizeDelta({0, 0});
  fill->SetRaycastTarget(false);
  engine::Image* handle = AddImage(go, "SliderHandle", kCream);
  engine::RectTransform* handleRect = engine::RectTransform::Of(handle->gameObject());
  // Anchored to the left edge at mid height; at 90 tall the handle stands 25 above and below the
  // 40 high track.
  handleRect->SetAnchors({0, 0.5f}, {0, 0.5f});
  handleRect->SetSizeDelta({50, 90});

  auto* slider = go->AddComponent<engine::Slider>();
  slider->SetFillRect(fillRect);
  slider->SetHandleRect(handleRect);
  // Set silently, so the label below is written from the same 0.5 and reads "Slider: 50%"; change
  // both together.
  slider->SetValueWithoutNotify(0.5f);

  engine::Text* label = AddText(canvas, "SliderLabel", SliderText(0.5f), 48);
  Place(label->gameObject(), 1440, {600, 70});
  slider->onValueChanged.Add([label = engine::Handle<engine::Text>(label)](float v) {
    if (engine::Text* text = label.Get()) text->SetText(SliderText(v));
  });
}

}  // namespace

void DemoScene::Register() { engine::SceneManager::Register(kName, &DemoScene::Build); }

void DemoScene::Build(engine::Scene& scene) {
  GameObject* canvas = scene.CreateObject("DemoCanvas");
  canvas->AddComponent<engine::Canvas>();

  engine::Image* panel = AddImage(canvas, "Panel", kPanel);
  engine::RectTransform* panelRect = engine::RectTransform::Of(panel->gameObject());
  panelRect->SetAnchors({0, 0}, {1, 1});
  // With the anchors at the canvas corners the size is relative to the canvas: 60 less each way
  // leaves a margin of 30 on every side.
  panelRect->SetSizeDelta({-60, -60});
  // The panel covers nearly the whole canvas and must not catch taps.
  panel->SetRaycastTarget(false);

  Place(AddText(canvas, "Title", "Plumvale 2", 110)->gameObject(), 130, {1000, 150});
  Place(AddText(canvas, "Subtitle", "Interface widgets", 52, kAccent)->gameObject(), 250, {1000, 80});
  BuildButton(canvas);
  // Rows are spaced by hand, so a new size means checking its neighbours: the dial's track is 320
  // high at 820 and spans 660 to 980, between the click status ending at 595 and its own label
  // starting at 990.
  BuildRadialFill(canvas);
  BuildToggle(canvas);
  BuildSlider(canvas);
  Place(AddText(canvas, "Footer", "Click the button, the box and the bar.", 40)->gameObject(), 1620, {960, 140});
}

}  // namespace app
