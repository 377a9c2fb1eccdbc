/*
 * Opens one screen by name, such as "assign:3", once the game is running. Parse splits and checks
 * the text without needing the game; Install then leaves a component on an object that outlives
 * scene changes. That component waits for the game scene to settle, hands the request to Open and
 * removes itself. What only the running game can tell, such as a locked overseer, comes back from
 * Open as a reason, which is logged, stored in the shared exitCode and ends the run. Install has
 * to come before the game starts.
 */
#include "app/screen_opener.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "economy/i_game_economy_controller.h"
#include "engine/application.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "foundation/game_services.h"
#include "gacha/gacha_result_group.h"
#include "gacha/overseer_token_gacha_result_entry.h"
#include "gacha/overseers_gacha.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/hud_bars_builder.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_info.h"
#include "overseers/ui/overseer_assign_button.h"
#include "overseers/ui/overseer_assign_scene_arguments.h"
#include "overseers/ui/overseer_level_up_popup.h"
#include "overseers/ui/overseer_level_up_scene_arguments.h"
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

// Additive, so the game scene stays loaded under the popup.
void LoadPopup(const std::string& scene) {
  GameServices::Require<Scenes::ISceneLoader>().LoadScene(scene, engine::LoadMode::Additive);
}

// Calls the same handler as a tap on the bar's button, so the screen opens the way it does for a
// player.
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
  // The rank after the present one: at rank 4 the popup shows 5.
  argument->RankLevel = GameServices::Require<Quests::IQuestManager>().QuestsRank() + 1;
  // Looked at, not claimed: confirming only closes it.
  auto& loader = GameServices::Require<Scenes::ISceneLoader>();
  // Set before the load, so that the argument is already waiting when the scene comes up.
  loader.SetArgumentsForScene(QuestPanelUIController::TreeRankUpScene, argument);
  loader.LoadScene(QuestPanelUIController::TreeRankUpScene, engine::LoadMode::Additive);
}

constexpr const char* kAssign = "assign";
constexpr const char* kGacha = "gacha";
constexpr const char* kManagerPopup = "manager-popup";
// Tier numbers past this many digits are no tier of any tree (and would overflow).
constexpr std::size_t kMaxTierDigits = 4;

// Kept outside the component because it is read after the component has gone: main asks for it
// when the run is over. Install resets it to 0.
int exitCode = 0;

// The overseer `id` of the service, or the reason there is none to show.
std::shared_ptr<Plumvale2::OverseerService::OverseerInfo> FindOverseer(const std::string& id, std::string& why) {
  // A service without a collection and an id the collection does not know both end as a null
  // overseer with the same reason.
  const auto collection = GameServices::Require<Plumvale2::OverseerService::IOverseerService>().OverseerCollection();
  auto overseer = collection ? (*collection)[id] : nullptr;
  if (!overseer) why = "there is no overseer \"" + id + "\"";
  return overseer;
}

// Empty when the screen opened, else why nothing did.
std::string OpenAssignPopup(int tier) {
  using namespace Plumvale2::OverseerService::UI::AssignPopup;
  // The top tier itself is allowed: with top at 3, tier 3 opens and tier 4 is refused. Parse lets
  // only digits through, so a tier from there is not negative.
  const int top = GameServices::Require<GameEconomy::IGameEconomyController>().GetCurrentTierIndex();
  if (tier > top) return "the tree has no tier " + std::to_string(tier) + " yet (its tiers are 0 to " + std::to_string(top) + ")";
  GameServices::Require<Scenes::ISceneLoader>().LoadScene(OverseerAssignButton::kSceneName, engine::LoadMode::Additive,
                                                          std::make_shared<OverseerAssignSceneArguments>(tier));
  return {};
}

// As the testers' command shows a given overseer's cut-scene: the overseer gets the draw's one
// token without a draw, and the cut-scene shows it.
std::string OpenGacha(const std::string& id) {
  std::string why;
  // Checked before the group is built, so an unknown id is given no token.
  if (!FindOverseer(id, why)) return why;
  const auto overseers = GameServices::GetService<Plumvale2::OverseerService::IOverseerService>();
  GachaSystem::GachaResultGroup group;
  group.Weight = 1;
  group.ResultEntries.push_back(std::make_shared<Plumvale2::Gacha::OverseerTokenGachaResultEntry>(id, overseers));
  group.ResultEntries.front()->ExecuteResult(group);
  Plumvale2::Gacha::OverseersGacha::DisplayGachaCutscene(GameServices::GetService<Scenes::ISceneLoader>(), false, id);
  return {};
}

std::string OpenManagerPopup(const std::string& id) {
  using namespace Plumvale2::OverseerService::UI::LevelUpPopup;
  std::string why;
  const auto overseer = FindOverseer(id, why);
  // The null check must come first, as Unlocked() is asked of the overseer found. For one that
  // exists but is still locked, the reason returned here ends the run with the failing exit code.
  if (!overseer) return why;
  if (!overseer->Unlocked()) return "the overseer \"" + id + "\" is locked";
  GameServices::Require<Scenes::ISceneLoader>().LoadScene(OverseerLevelUpPopup::kSceneName, engine::LoadMode::Additive,
                                                          std::make_shared<OverseerLevelUpSceneArguments>(id));
  return {};
}

// Returns an empty string or the reason nothing opened. A name without a branch here also returns
// empty, as "quests" does on purpose, so a name added to Names() needs its branch here too or it
// will pass for opened.
std::string Open(const app::ScreenOpener::Request& request) {
  using Plumvale2::Hud::BottomHud;
  const std::string& name = request.screen;
  if (name == kAssign) return OpenAssignPopup(request.tier);
  if (name == kGacha) return OpenGacha(request.argument);
  if (name == kManagerPopup) return OpenManagerPopup(request.argument);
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
  return {};
}

// Works once: it polls from Update until the game is ready, makes one attempt and destroys its own
// object.
class OpenWhenTheGameHasStarted final : public engine::Component {
 public:
  OpenWhenTheGameHasStarted(std::string name, app::ScreenOpener::Request request)
      : name_(std::move(name)), request_(std::move(request)) {}

 protected:
  void Update() override {
    if (!Plumvale2::GameRoot::IsInitialized() ||
        !engine::SceneManager::IsLoaded(Plumvale2::GameSceneBuilder::kSceneName))
      return;
    // Counts only the updates in which both conditions above hold: the first two return here and
    // the third opens the screen.
    if (++frames_ < kSettleFrames) return;
    std::string why;
    // Caught here so that an exception does not skip the Destroy below.
    try {
      why = Open(request_);
    } catch (const std::exception& e) {
      engine::Log::Error("--open " + name_ + ": " + e.what());
    }
    // Done whatever the outcome. frames_ stays past the limit, so an object left alive would open
    // the screen again on the next frame.
    engine::Object::Destroy(gameObject());
    if (why.empty()) return;
    engine::Log::Error("--open " + name_ + ": " + why + "; nothing was opened");
    // Stored before Quit, as main takes its exit status from it once the frame loop has ended.
    exitCode = app::ScreenOpener::kFailedExitCode;
    engine::Application::Quit();
  }

 private:
  std::string name_;
  app::ScreenOpener::Request request_;
  int frames_ = 0;
};

// One to four digits and nothing else: "0" and "0042" pass; "", "-1" and "12345" do not. The
// unsigned char matters, since isdigit is undefined for negative values.
bool IsTierNumber(const std::string& text) {
  return !text.empty() && text.size() <= kMaxTierDigits &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// Serves both the usage text and Parse's lookup. The entries with ":N" or ":ID" are there for the
// reader only: Parse searches the list just for names without a colon, which cannot equal them.
const std::vector<std::string>& ScreenOpener::Names() {
  static const std::vector<std::string> names{
      "upgrade",   "settings", "welcome-back",     "welcome-back-managers", "rank-up",         "quests", "power-rain",
      "landmarks", "overseers", "shop", std::string(kAssign) + ":N", std::string(kGacha) + ":ID",
      std::string(kManagerPopup) + ":ID"};
  return names;
}

// `why` may be null when the caller wants only a yes or no; it is written only on refusal.
std::optional<ScreenOpener::Request> ScreenOpener::Parse(const std::string& name, std::string* why) {
  const auto refuse = [why](std::string reason) -> std::optional<Request> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Splits at the first colon, so "gacha:a:b" has the argument "a:b". Without a colon, substr(0,
  // npos) takes the whole name.
  const std::size_t colon = name.find(':');
  Request request;
  request.screen = name.substr(0, colon);
  if (colon == std::string::npos) {
    const auto& names = Names();
    if (request.screen != kAssign && request.screen != kGacha && request.screen != kManagerPopup &&
        std::find(names.begin(), names.end(), name) != names.end())
      return request;
    if (request.screen == kAssign) return refuse("assign needs a tier, as in assign:0");
    if (request.screen == kGacha || request.screen == kManagerPopup)
      return refuse(request.screen + " needs an overseer id, as in " + request.screen + ":golden_gaia");
    return refuse("there is no screen \"" + name + "\"");
  }
  request.argument = name.substr(colon + 1);
  if (request.screen == kAssign) {
    if (!IsTierNumber(request.argument)) return refuse("\"" + request.argument + "\" is not a tier number (0, 1, ...)");
    // Cannot throw or overflow: after the check above the largest value is 9999.
    request.tier = std::stoi(request.argument);
    return request;
  }
  if (request.screen == kGacha || request.screen == kManagerPopup) {
    // Only an empty id is refused here. Whether the overseer exists is known to the game's
    // services, so Open finds that out later.
    if (request.argument.empty()) return refuse(request.screen + " needs an overseer id after the colon");
    return request;
  }
  return refuse("there is no screen \"" + request.screen + "\" that takes an argument");
}

void ScreenOpener::Install(const std::string& name) {
  exitCode = 0;
  std::string why;
  const auto request = Parse(name, &why);
  // On a refusal no object is created and the stored intro flag is left as it was.
  if (!request) {
    engine::Log::Error("--open " + name + ": " + why);
    exitCode = kFailedExitCode;
    return;
  }
  // Makes the game start without its intro, so it must be written before start-up; main calls
  // Install ahead of AppStart::Start.
  engine::PlayerPrefs::SetInt(Plumvale2::GameRoot::FirstSessionPrefsKey, 0);
  engine::GameObject* host = engine::GameObject::Create("ScreenOpener");
  // The host exists before the game scene does and has to survive the scene loads in between, or
  // its Update would never see the game ready.
  engine::Object::DontDestroyOnLoad(host);
  host->AddComponent<OpenWhenTheGameHasStarted>(name, *request);
}

int ScreenOpener::ExitCode() { return exitCode; }

}  // namespace app
