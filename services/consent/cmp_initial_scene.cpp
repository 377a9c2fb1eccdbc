/*
 * Builds and runs the scene that waits for consent. RegisterScene stores the name of the next
 * scene in the builder, Build creates the picture and adds the component, and the component then
 * either loads the next scene in Awake, under the legacy flag, or polls the consent flow from a
 * routine begun in Start.
 */
#include "services/consent/cmp_initial_scene.h"

#include "engine/awaitables.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "services/consent/cmp.h"

namespace KorvixGames::CMP {

void CMPInitialScene::RegisterScene(std::string gameInitialScene) {
  engine::SceneManager::Register(kSceneName, [gameInitialScene = std::move(gameInitialScene)](engine::Scene& scene) {
    Build(scene, gameInitialScene);
  });
}

void CMPInitialScene::Build(engine::Scene& scene, const std::string& gameInitialScene) {
  engine::GameObject* root = scene.CreateObject(kSceneName);
  root->AddComponent<engine::Canvas>();
  engine::GameObject* backdrop = engine::GameObject::Create("CMPInitialSceneBackdrop", root);
  // Anchors at opposite corners with no extra size stretch the backdrop over the whole canvas.
  engine::RectTransform::Of(backdrop)->SetAnchors({0, 0}, {1, 1});
  engine::RectTransform::Of(backdrop)->SetSizeDelta({0, 0});
  backdrop->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(46, 94, 62));
  engine::GameObject* title = engine::GameObject::Create("CMPInitialSceneTitle", root);
  engine::RectTransform::Of(title)->SetSizeDelta({1000, 200});
  auto* text = title->AddComponent<engine::Text>();
  text->SetText("Plumvale 2");
  text->SetFontSize(110);
  text->SetAlignment(engine::Alignment::MiddleCenter);
  text->SetColor(engine::Color::White());
  text->SetRaycastTarget(false);
  // Added last, so that the picture is complete before Awake can run and change the scene.
  root->AddComponent<CMPInitialScene>(gameInitialScene);
}

void CMPInitialScene::Awake() {
  // The legacy flow never finishes, so waiting for it would hold this scene forever.
  if (CMP::UsesLegacyGDPRFlow()) engine::SceneManager::LoadScene(gameInitialScene, engine::LoadMode::Single);
}

void CMPInitialScene::Start() {
  if (CMP::UsesLegacyGDPRFlow()) return;
  Routines().Start([scene = gameInitialScene](std::stop_token token) { return WaitForConsentFlow(scene, token); });
}

// Static, with its arguments by value, so that the suspended coroutine never reads the component.
engine::Task<void> CMPInitialScene::WaitForConsentFlow(std::string scene, std::stop_token token) {
  while (!CMP::IsCMPConsentFlowFinished()) co_await engine::NextFrame(token);
  engine::Log::Info("Changing Scene since CMP is finished loading");
  engine::SceneManager::LoadScene(scene, engine::LoadMode::Single);
}

}  // namespace KorvixGames::CMP
