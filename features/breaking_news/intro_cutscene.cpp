/*
 * Assembles the intro, the tutorial that follows it and the news camera out of plain objects and
 * components. Control passes between the parts by name: the Intro trigger activates the stage that
 * holds the timeline object, timeline signals call the TimelineController, and its end action sets
 * IntroEnd, which starts the outro. Object, binding, trigger and state names therefore have to
 * agree wherever they are used. A configuration that fails to load becomes a null pointer, and the
 * rest is still built.
 */
#include "features/breaking_news/intro_cutscene.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/animation_clip.h"
#include "engine/animator_controller.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/signal_receiver.h"
#include "engine/text.h"
#include "engine/timeline_player.h"
#include "features/breaking_news/breaking_news_camera.h"
#include "features/breaking_news/breaking_news_signals.h"
#include "features/breaking_news/news_stage.h"
#include "features/breaking_news/signal_receiver_with_action.h"
#include "features/breaking_news/signal_receiver_with_shot.h"
#include "features/breaking_news/timeline_config_loader.h"
#include "features/breaking_news/timeline_controller.h"
#include "features/breaking_news/tutorial_controller.h"
#include "features/breaking_news/tutorial_trigger_component.h"

namespace BreakingNews {

using engine::Color;
using engine::GameObject;

namespace {

// Length of the outro clip and also the time of its closing key and events, so hiding the stage
// and starting the tutorial move together when it changes.
constexpr float kOutro = 0.6f;
// Names both the stage object and the target of the clips' active keys; sharing the constant keeps
// the two equal.
constexpr const char* kStage = "IntroStage";

// Built once, on the first call, and shared as const by every later caller.
std::shared_ptr<const engine::AnimatorController> IntroController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto idle = std::make_shared<engine::AnimationClip>("IntroIdle", 0.1f);
    idle->AddActiveKey(kStage, 0, false);
    // The 0.1 length does not limit the intro: this state is left on the IntroEnd trigger alone,
    // so the timeline decides how long the stage stays up.
    auto intro = std::make_shared<engine::AnimationClip>("Intro", 0.1f);
    intro->AddActiveKey(kStage, 0, true);
    auto outro = std::make_shared<engine::AnimationClip>("IntroOutro", kOutro);
    outro->AddActiveKey(kStage, 0, true);
    // The stage stays active through the whole outro and goes off at 0.6, the moment at which both
    // events are placed.
    outro->AddActiveKey(kStage, kOutro, false);
    outro->AddEvent(kOutro, "LogCutsceneEnd");
    outro->AddEvent(kOutro, "ActivateTutorial");
    auto done = std::make_shared<engine::AnimationClip>("IntroDone", 0.1f);
    done->AddActiveKey(kStage, 0, false);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter("Intro", engine::AnimatorParameterType::Trigger);
    c->AddParameter("IntroEnd", engine::AnimatorParameterType::Trigger);
    c->AddState("IntroIdle", idle);
    c->AddState("Intro", intro);
    c->AddState("IntroOutro", outro);
    c->AddState("IntroDone", done);
    c->AddTransition("IntroIdle", "Intro").If("Intro");
    c->AddTransition("Intro", "IntroOutro").If("IntroEnd");
    // Exit time 1 means one full play of the outro. IntroDone has no transition out, so a later
    // Intro trigger cannot replay the cut-scene on the same animator.
    c->AddTransition("IntroOutro", "IntroDone").ExitTime(1);
    return c;
  }();
  return controller;
}

// Runs a loader and turns a std::exception into a logged error and a null result, so one bad
// configuration does not stop the scene from being built. Exceptions of other types still pass
// through.
template <typename Load>
std::shared_ptr<const TimelineConfig> LoadOrLog(Load load) {
  try {
    return load();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("[BREAKING-NEWS] ") + error.what() + "; that cut-scene is not played");
    return nullptr;
  }
}

// Returns null before creating any object when the configuration does not load; otherwise returns
// the tutorial's root, left inactive.
GameObject* BuildTutorial(GameObject& parent) {
  auto config = LoadOrLog([] { return TimelineConfigLoader::Load(kTutorialTimelinePath, TimelineRules::Tutorial()); });
  if (!config) return nullptr;
  GameObject* tutorial = NewsStage::Stretched("Tutorial", &parent);
  GameObject* hint = NewsStage::Element("SwipeHint", tutorial, {0, -420}, {900, 260});
  NewsStage::Rectangle("SwipeHintPanel", hint, {0, 0}, {900, 260}, {0, 0, 0, 0.55f});
  NewsStage::Rectangle("SwipeHintHand", hint, {-330, 0}, {90, 130}, Color::FromBytes(250, 214, 170));
  NewsStage::Rectangle("SwipeHintTrail", hint, {-180, 0}, {160, 16}, Color::FromBytes(255, 255, 255));
  NewsStage::Label("SwipeHintText", hint, {110, 0}, {560, 220}, 44, Color::White(),
                   NewsStage::Localized("tutorial_swipe_hint"))
      ->SetWrap(true);
  GameObject* done = NewsStage::Element("WellDone", tutorial, {0, -420}, {900, 200});
  NewsStage::Label("WellDoneText", done, {0, 0}, {880, 180}, 56, Color::FromBytes(255, 236, 120),
                   NewsStage::Localized("tutorial_well_done"));
  // The hint and the praise share the same position, so both start hidden and are bound below
  // under the names by which the timeline reaches them.
  hint->SetActive(false);
  done->SetActive(false);

  auto* player = tutorial->AddComponent<engine::TimelinePlayer>(config->Timeline);
  player->SetBinding("SwipeHint", hint);
  player->SetBinding("WellDone", done);
  auto* controller = tutorial->AddComponent<TutorialController>();
  tutorial->AddComponent<SignalReceiverWIthAction>(controller);
  tutorial->AddComponent<engine::SignalReceiver>()->Bind(BreakingNewsSignals::EndTimelineTutorial, controller,
                                                         &TutorialController::EndTimelineTutorial);
  // Switched off last, once the player, the controller and both receivers are in place.
  tutorial->SetActive(false);
  return tutorial;
}

}  // namespace

IntroCutsceneObjects BuildIntroCutscene(engine::Scene&, GameObject& parent) {
  GameObject* intro = NewsStage::Stretched("IntroCutscene", &parent);
  auto* animator = intro->AddComponent<engine::Animator>(IntroController());

  // The animator sits on the parent, so switching the stage off does not deactivate the object
  // that runs the animation.
  GameObject* stage = NewsStage::Stretched(kStage, intro);
  GameObject* dawn = NewsStage::Stretched("IntroDawn", stage);
  dawn->AddComponent<engine::Image>()->SetColor(Color::FromBytes(250, 190, 140));
  GameObject* day = NewsStage::Stretched("IntroDay", stage);
  day->AddComponent<engine::Image>()->SetColor(Color::FromBytes(150, 210, 250));
  // The intro opens on dawn; day is built inactive and both are bound to the player so that the
  // timeline can change them.
  day->SetActive(false);
  NewsStage::Rectangle("IntroHill", stage, {0, -640}, {1400, 640}, Color::FromBytes(96, 170, 80));
  NewsStage::Rectangle("IntroSeedlingStem", stage, {180, -300}, {24, 90}, Color::FromBytes(70, 140, 60));
  // The first argument becomes the object's tag, which must equal the actor tag in the timeline's
  // lines. Balloon offsets are relative to the actor: the Farmer's balloon lands at (-220 + 240,
  // -160 + 300) = (20, 140) and the Sprout's at (230 - 180, -180 + 520) = (50, 340). They are 200
  // apart in height, which is the height of a bubble, so the bubbles do not overlap.
  NewsStage::Actor("Farmer", stage, {Color::FromBytes(60, 110, 170), Color::FromBytes(230, 190, 150), {-220, -160}, {240, 300}});
  NewsStage::Actor("Sprout", stage, {Color::FromBytes(80, 170, 70), Color::FromBytes(150, 220, 110), {230, -180}, {-180, 520}});

  // Being under the stage, the timeline object is inactive until the Intro clip turns the stage
  // on.
  GameObject* timelineObject = GameObject::Create("IntroTimeline", stage);
  // Created without a timeline, unlike the tutorial's player; the configuration goes to the
  // TimelineController instead.
  auto* player = timelineObject->AddComponent<engine::TimelinePlayer>();
  player->SetBinding("IntroDawn", dawn);
  player->SetBinding("IntroDay", day);
  auto* controller = timelineObject->AddComponent<TimelineController>();
  controller->SetConfig(LoadOrLog([] { return TimelineConfigLoader::Load(kIntroTimelinePath, TimelineRules::Intro()); }));
  // The action holds a handle because it runs much later, when the animator may already be
  // destroyed; in that case it does nothing.
  controller->SetEndAction([animator = engine::Handle<engine::Animator>(animator)] {
    if (auto* a = animator.Get()) a->SetTrigger("IntroEnd");
  });
  auto* signals = timelineObject->AddComponent<engine::SignalReceiver>();
  using S = BreakingNewsSignals;
  signals->Bind(S::StartShot, controller, &TimelineController::StartShot);
  signals->Bind(S::PauseTimeLine, controller, &TimelineController::PauseTimeLine);
  signals->Bind(S::UnpauseTimeLine, controller, &TimelineController::UnpauseTimeLine);
  signals->Bind(S::EndTimeline, controller, &TimelineController::EndTimeline);
  timelineObject->AddComponent<SignalReceiverWithShot>(controller);
  stage->SetActive(false);

  // The tutorial is a sibling of the intro under parent, so hiding the stage does not hide it. The
  // argument is null when the tutorial's configuration did not load.
  intro->AddComponent<TutorialTriggerComponent>(BuildTutorial(parent));
  return {animator};
}

GameObject& BuildNewsCamera(engine::Scene& scene) {
  // Created directly in the scene, not under the canvas parent that holds the intro.
  GameObject* object = scene.CreateObject("BreakingNewsCamera");
  object->AddComponent<engine::Camera>();
  object->AddComponent<BreakingNewsCamera>()->SetRenderEnable(false);
  return *object;
}

}  // namespace BreakingNews
