#include "app/screen_opener.h"

#include <algorithm>
#include <memory>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "foundation/game_services.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/hud_bars_builder.h"
#include "quests/i_quest_manager.h"
#include "quests/ui/quest_panel_ui_controller.h"
#include "quests/ui/rank_up_scene_argument.h"
#include "startup/game_scene/game_root.h"
#include "startup/game_scene/game_scene_builder.h"
#include "startup/i_scene_loader.h"

namespace app {
namespace {

namespace Scenes = Plumvale2::SceneManagement;
using ServiceLocator::GameServices;

// Frames the game scene runs before the screen opens: its components have started and the
// game root has decided how the visit begins.
constexpr int kSettleFrames = 3;

void LoadPopup(const std::string& scene) {
  GameServices::Require<Scenes::ISceneLoader>().LoadScene(scene, engine::LoadMode::Additive);
}

void OpenFromBottomBar(void (Plumvale2::Hud::BottomHud::*open)()) {
  engine::GameObject* bar = engine::GameObject::Find(Plumvale2::Hud::HudBarsBuilder::kBottomHud);
  auto* bottom = bar != nullptr ? bar->GetComponent<Plumvale2::Hud::BottomHud>() : nullptr;
  if (bottom == nullptr) {
    engine::Log::Error("--open: the game scene has no bottom bar");
    return;
  }
  (bottom->*open)();
}

void OpenRankUp() {
  using Plumvale2::GameQuests::UI::QuestPanelUIController;
  auto argument = std::make_shared<Plumvale2::GameQuests::RankUpSceneArgument>();
  argument->RankLevel = GameServices::Require<Quests::IQuestManager>().QuestsRank() + 1;
  // Looked at, not claimed: confirming only closes it.
  auto& loader = GameServices::Require<Scenes::ISceneLoader>();
  loader.SetArgumentsForScene(QuestPanelUIController::TreeRankUpScene, argument);
  loader.LoadScene(QuestPanelUIController::TreeRankUpScene, engine::LoadMode::Additive);
}

void Open(const std::string& name) {
  using Plumvale2::Hud::BottomHud;
  if (name == "upgrade") OpenFromBottomBar(&BottomHud::OnUpgradeButtonClicked);
  else if (name == "power-rain") OpenFromBottomBar(&BottomHud::OnPowerRainButtonClicked);
  else if (name == "landmarks") OpenFromBottomBar(&BottomHud::OnLandmarksButtonClicked);
  else if (name == "overseers") OpenFromBottomBar(&BottomHud::OnOverseersButtonClicked);
  else if (name == "shop") OpenFromBottomBar(&BottomHud::OnShopButtonClicked);
  else if (name == "settings") LoadPopup("SettingsPopup");
  else if (name == "welcome-back") LoadPopup(Plumvale2::GameRoot::kWelcomeBackPopup);
  else if (name == "welcome-back-managers") LoadPopup(Plumvale2::GameRoot::kWelcomeBackPopupManagers);
  else if (name == "rank-up") OpenRankUp();
  // "quests": the quest panel is part of the game screen; the intro left out is all it takes.
}

class OpenWhenTheGameHasStarted final : public engine::Component {
 public:
  explicit OpenWhenTheGameHasStarted(std::string name) : name_(std::move(name)) {}

 protected:
  void Update() override {
    if (!Plumvale2::GameRoot::IsInitialized() ||
        !engine::SceneManager::IsLoaded(Plumvale2::GameSceneBuilder::kSceneName))
      return;
    if (++frames_ < kSettleFrames) return;
    try {
      Open(name_);
    } catch (const std::exception& e) {
      engine::Log::Error("--open " + name_ + ": " + e.what());
    }
    engine::Object::Destroy(gameObject());
  }

 private:
  std::string name_;
  int frames_ = 0;
};

}  // namespace

const std::vector<std::string>& ScreenOpener::Names() {
  static const std::vector<std::string> names{"upgrade",      "settings", "welcome-back", "welcome-back-managers",
                                              "rank-up",      "quests",   "power-rain",   "landmarks",
                                              "overseers",    "shop"};
  return names;
}

bool ScreenOpener::IsKnown(const std::string& name) {
  const auto& names = Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void ScreenOpener::Install(const std::string& name) {
  engine::PlayerPrefs::SetInt(Plumvale2::GameRoot::FirstSessionPrefsKey, 0);
  engine::GameObject* host = engine::GameObject::Create("ScreenOpener");
  engine::Object::DontDestroyOnLoad(host);
  host->AddComponent<OpenWhenTheGameHasStarted>(name);
}

}  // namespace app
