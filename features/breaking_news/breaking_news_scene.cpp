#include "features/breaking_news/breaking_news_scene.h"

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/signal_receiver.h"
#include "engine/text.h"
#include "engine/timeline_player.h"
#include "features/breaking_news/breaking_news_root.h"
#include "features/breaking_news/breaking_news_signals.h"
#include "features/breaking_news/breaking_news_skip_button.h"
#include "features/breaking_news/news_stage.h"
#include "features/breaking_news/signal_receiver_with_shot.h"
#include "features/breaking_news/timeline_controller.h"

namespace BreakingNews::BreakingNewsScene {

using engine::Color;
using engine::GameObject;

void Register() { engine::SceneManager::Register(kSceneName, [](engine::Scene& scene) { Build(scene); }); }

void Build(engine::Scene& scene) {
  GameObject* root = scene.CreateObject(kSceneName);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // Dims the game and takes the touches meant for it while the news is on.
  NewsStage::Stretched("NewsBackdrop", root)->AddComponent<engine::Image>()->SetColor({0.05f, 0.05f, 0.1f, 0.7f});

  GameObject* tv = NewsStage::Rectangle("TVSet", root, {0, 160}, {1000, 900}, Color::FromBytes(58, 52, 60));
  NewsStage::Rectangle("TVStandLeft", tv, {-300, -500}, {60, 110}, Color::FromBytes(40, 36, 42));
  NewsStage::Rectangle("TVStandRight", tv, {300, -500}, {60, 110}, Color::FromBytes(40, 36, 42));
  NewsStage::Rectangle("TVKnob", tv, {440, -390}, {50, 50}, Color::FromBytes(200, 170, 60));
  GameObject* screen = NewsStage::Rectangle("TVScreen", tv, {0, 30}, {900, 740}, Color::FromBytes(22, 40, 70));

  GameObject* studio = NewsStage::Stretched("StudioShot", screen);
  NewsStage::Rectangle("StudioWall", studio, {0, 60}, {900, 620}, Color::FromBytes(36, 76, 130));
  NewsStage::Rectangle("StudioDesk", studio, {-160, -200}, {420, 150}, Color::FromBytes(120, 70, 40));
  NewsStage::Actor("Anchor", studio,
                   {Color::FromBytes(40, 60, 110), Color::FromBytes(236, 196, 160), {-160, -40}, {290, 230}});

  GameObject* field = NewsStage::Stretched("FieldShot", screen);
  NewsStage::Rectangle("FieldSky", field, {0, 120}, {900, 500}, Color::FromBytes(140, 200, 245));
  NewsStage::Rectangle("FieldGround", field, {0, -250}, {900, 240}, Color::FromBytes(90, 160, 70));
  NewsStage::Rectangle("FieldTreeTrunk", field, {260, -90}, {60, 200}, Color::FromBytes(110, 74, 40));
  NewsStage::Rectangle("FieldTreeCrown", field, {260, 60}, {260, 200}, Color::FromBytes(50, 130, 60));
  NewsStage::Actor("Reporter", field,
                   {Color::FromBytes(200, 80, 60), Color::FromBytes(190, 140, 100), {-220, -120}, {190, 250}});
  field->SetActive(false);

  GameObject* banner = NewsStage::Rectangle("NewsBanner", screen, {0, -320}, {900, 100}, Color::FromBytes(200, 30, 40));
  NewsStage::Label("BreakingNewsTitle", banner, {-120, 0}, {600, 90}, 52, Color::White(),
                   NewsStage::Localized("breaking_news_title"));
  NewsStage::Label("BreakingNewsLive", banner, {360, 0}, {160, 90}, 40, Color::FromBytes(255, 230, 120),
                   NewsStage::Localized("breaking_news_live"));

  GameObject* skip = NewsStage::Element("BreakingNewsSkipButton", root, {360, -780}, {280, 120});
  skip->AddComponent<engine::Image>()->SetColor(Color::FromBytes(245, 245, 245));
  auto* skipButton = skip->AddComponent<BreakingNewsSkipButton>(skip->AddComponent<engine::Button>());
  NewsStage::Label("BreakingNewsSkipLabel", skip, {0, 0}, {260, 110}, 46, Color::FromBytes(40, 40, 50),
                   NewsStage::Localized("breaking_news_skip"));
  skip->SetActive(false);

  GameObject* timelineObject = GameObject::Create("BreakingNewsTimeline", root);
  auto* player = timelineObject->AddComponent<engine::TimelinePlayer>();
  player->SetBinding("StudioShot", studio);
  player->SetBinding("FieldShot", field);
  auto* controller = timelineObject->AddComponent<TimelineController>();
  controller->SkipButton = skipButton;
  auto* signals = timelineObject->AddComponent<engine::SignalReceiver>();
  using S = BreakingNewsSignals;
  signals->Bind(S::ActivateSkipButton, controller, &TimelineController::ActivateSkipButton);
  signals->Bind(S::StartShot, controller, &TimelineController::StartShot);
  signals->Bind(S::PauseTimeLine, controller, &TimelineController::PauseTimeLine);
  signals->Bind(S::UnpauseTimeLine, controller, &TimelineController::UnpauseTimeLine);
  signals->Bind(S::EndTimeline, controller, &TimelineController::EndTimeline);
  signals->Bind(S::StartBreakingNewsAudios, controller, &TimelineController::StartBreakingNewsAudios);
  signals->Bind(S::StopBreakingNewsAudios, controller, &TimelineController::StopBreakingNewsAudios);
  timelineObject->AddComponent<SignalReceiverWithShot>(controller);

  root->AddComponent<BreakingNewsRoot>()->SkipButton = skipButton;
}

}  // namespace BreakingNews::BreakingNewsScene
