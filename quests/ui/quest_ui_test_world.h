#pragma once

// The quest panel's world for tests (header only, so it stays out of the library): the real quest
// manager over a game database in the harness's folder, with the game's quest kinds and either
// the data's ranks or a configuration of the test's own; the scene loader, back key, UI mediator
// and feedback trigger as start-up leaves them; the data's texts in English and Portuguese; and
// stand-ins for ads, sound and the wallet. "QuestTestScene" is a game scene holding only the
// panel.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/fake_ads_service.h"
#include "audio/fake_audio_service.h"
#include "build_info.h"
#include "engine/application.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/text_format.h"
#include "engine/ui_test_driver.h"
#include "foundation/analytics_service.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "foundation/kx_event_manager.h"
#include "foundation/ui_mediator.h"
#include "hud/feedback_trigger.h"
#include "hud/feedback_value.h"
#include "localization/i_localization.h"
#include "quests/fame_points_quest_result_entry.h"
#include "quests/game_quest_kinds.h"
#include "quests/i_quest_result_manager.h"
#include "quests/quest_act_type.h"
#include "quests/quest_config_kinds.h"
#include "quests/quest_context.h"
#include "quests/quest_goal.h"
#include "quests/quest_manager.h"
#include "quests/ui/quest_panel_ui_controller.h"
#include "quests/ui/quests_panel.h"
#include "quests/ui/quests_panel_ui.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "storage/database_provider.h"
#include "storage/fake_credits.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace plumtest {

// The game's texts from data/: the "game-localization" strings, read as they ship.
class DataStrings final : public Plumvale2::Localization::ILocalization {
 public:
  // A missing or malformed file makes the parse throw, so the world fails while it is being built
  // instead of showing bare keys later.
  DataStrings() {
    const auto path = std::filesystem::path(engine::build_info::kDataDir) /
                      "StreamingAssets/Bundles/Android/game-localization/Localization.json";
    std::ifstream in(path);
    strings = nlohmann::json::parse(in);
  }
  std::string CurrentLanguage() override { return language; }
  void SetCurrentLanguage(const std::string& code) override {
    // An unknown code keeps the present language, yet the change event is still raised, so labels
    // redraw with the same texts.
    if (strings.contains(code)) language = code;
    changed.Invoke();
  }
  std::vector<std::string> Languages() const override { return {"en", "pt"}; }
  LanguageChanged::View& OnLanguageChange() override { return changed; }
  void AddLocalizationStrings(
      const std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>&) override {}
  std::string Get(const std::string& key) override {
    // This operator[] would insert an empty entry for a language the file lacks;
    // SetCurrentLanguage guards against that by taking only codes found in the file.
    const auto& table = strings[language];
    if (!table.contains(key)) {
      // Noted as for example "pt:quest_collect_money". The caller gets the key back, so the screen
      // still shows something and a test can check this list afterwards.
      missing.push_back(language + ":" + key);
      return key;
    }
    return table[key].get<std::string>();
  }
  std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args) override {
    // The pattern comes through Get, so an unknown key is noted here too and the key itself is
    // then used as the pattern.
    const std::vector<engine::FormatArg> values(args.begin(), args.end());
    return engine::FormatList(engine::CultureInfo::Invariant(), Get(key), values);
  }

  // Two levels: language code, then key, then the text.
  nlohmann::json strings;
  std::string language = "en";
  std::vector<std::string> missing;  // "<language>:<key>" of every key asked for and not found

 private:
  LanguageChanged changed;
};

// The ads stand-in, also noting each interstitial pause.
class QuestUiAds final : public Plumvale2::Ads::IAdsService {
 public:
  void LoadRewardedVideo() override {}
  void ShowRewardedVideo(const std::string& id, std::function<void(bool)> callback) override {
    inner.ShowRewardedVideo(id, std::move(callback));
  }
  bool HasRewardedVideo() const override { return inner.HasRewardedVideo(); }
  // Just noted, not passed to `inner`, so a test sees the request and no ad is played.
  void ShowInterstitialVideo(const std::string& id) override { interstitialsAsked.push_back(id); }
  void AddInterstitialBlock(const std::string& key) override { inner.AddInterstitialBlock(key); }
  void RemoveInterstitialBlock(const std::string& key) override { inner.RemoveInterstitialBlock(key); }
  void PauseInterstitialForSeconds(int seconds) override { pauses.push_back(seconds); }
  void Reset() override {}
  void SetAdsPermanentlyBlocked() override { inner.SetAdsPermanentlyBlocked(); }
  bool GetAdsPermanentlyBlocked() const override { return inner.GetAdsPermanentlyBlocked(); }
  const std::vector<std::string>& InterstitialBlocks() const override { return inner.InterstitialBlocks(); }
  // Hands out the member itself, so a threshold or pause length changed by a test holds from the
  // controller's next read. The block at Init needs it set before OpenGame.
  const Plumvale2::Ads::GameAdsRemoteConfig& RemoteConfig() const override { return config; }
  AdsPermanentlyBlockedEvent& OnAdsPermanentlyBlocked() override { return inner.OnAdsPermanentlyBlocked(); }

  // Keeps the real list of interstitial blocks, which InterstitialBlocks reads back.
  FakeAdsService inner;
  Plumvale2::Ads::GameAdsRemoteConfig config;
  std::vector<int> pauses;
  std::vector<std::string> interstitialsAsked;
};

// Pays "FamePoints" results as the game's result handler does (wallet, then the fame feedback)
// and notes every list it is handed.
class FamePayingResults final : public Quests::IQuestResultManager {
 public:
  FamePayingResults(std::shared_ptr<KorvixGames::ICredits> credits,
                    std::shared_ptr<FeedbackValueEffect::IFeedbackTrigger> trigger)
      : credits(std::move(credits)), trigger(std::move(trigger)) {}
  void ProcessQuestResults(const Quests::QuestResultList& results) override { Run("quest", results); }
  void ProcessRankResults(const Quests::QuestResultList& results) override { Run("rank", results); }

  std::vector<std::string> calls;  // "quest" or "rank", one per list

 private:
  void Run(const char* kind, const Quests::QuestResultList& results) {
    // Noted before the entries are looked at, so an empty list, or one that pays nothing, still
    // counts as a call.
    calls.emplace_back(kind);
    for (const auto& entry : results) {
      const auto* fame =
          dynamic_cast<const Plumvale2::GameQuests::QuestResults::FamePointsQuestResultEntry*>(entry.get());
      // Both the command and the type must fit. The cast gives null for another kind of entry,
      // which is passed over without an error.
      if (entry->ResultCommand != "FamePoints" || fame == nullptr) continue;
      // The wallet is raised before the feedback is told, so anything that reads the total during
      // the feedback finds the new amount.
      credits->AddCredits("FameCurrency", fame->FamePointsAmount, "FamePointsQuestResult");
      trigger->NotifyFeedback("QuestsCurrencyFeedback", "FamePoints", fame->FamePointsAmount, [] {});
    }
  }

  std::shared_ptr<KorvixGames::ICredits> credits;
  std::shared_ptr<FeedbackValueEffect::IFeedbackTrigger> trigger;
};

inline Quests::Events::QuestActionEvent QuestAction(const std::string& act, const std::string& context,
                                                     const std::string& goal, double amount) {
  Quests::Events::QuestActionEvent e;
  e.Act = std::make_shared<const Quests::QuestActType>(act);
  e.Context = std::make_shared<const Quests::QuestContext>(context);
  e.Goal = std::make_shared<const Quests::QuestGoal>(goal);
  e.Amount = amount;
  return e;
}

// Plain quests "Collect"/"Tree"/"Collect" paying 5 fame each, `perRank` quests a rank; every rank
// pays 10 fame.
inline std::string CollectRanks(const std::vector<std::vector<double>>& goalsPerRank) {
  // Made as an explicit array, so that no ranks at all is written as [] and not as null; the
  // entries below do the same for a rank without quests.
  nlohmann::json ranks = nlohmann::json::array();
  int n = 0;
  for (const auto& goals : goalsPerRank) {
    nlohmann::json entries = nlohmann::json::array();
    for (double goal : goals) {
      // The counter runs on across ranks, which keeps ids unique: {{5, 10, 2000}, {10}} gives q0,
      // q1 and q2 in the first rank and q3 in the second.
      entries.push_back({{"QuestId", "q" + std::to_string(n++)},
                         {"ActType", {{"Act", "Collect"}}},
                         {"Context", {{"Context", "Tree"}}},
                         {"GoalConfig", {{"Goal", "Collect"}}},
                         {"Amount", goal},
                         {"QuestLocalizationTag", "quest_collect_money"},
                         {"QuestAdditionalDescription", engine::Format("{0}", goal)},
                         {"QuestIcon", "QuestIcons/Collect"},
                         {"QuestResults", {{{"$type", "FamePointsQuestResultEntry"},
                                            {"ResultCommand", "FamePoints"},
                                            {"FamePointsAmount", 5}}}}});
    }
    // The extra braces around the result make a list holding one object. A rank of three quests
    // pays 3 x 5 + 10 = 25 fame altogether.
    ranks.push_back({{"Quests", {{"QuestEntries", entries}}},
                     {"QuestResults", {{{"$type", "FamePointsQuestResultEntry"},
                                        {"ResultCommand", "FamePoints"},
                                        {"FamePointsAmount", 10}}}}});
  }
  return nlohmann::json{{"Ranks", ranks}}.dump();
}

// Once constructed, the services are up and the quests loaded but no scene is open, so
// beforePanel, the ads configuration and the wallet can still be set before OpenGame.
class QuestUiTestWorld {
 public:
  static constexpr const char* kScene = "QuestTestScene";
  using Controller = Plumvale2::GameQuests::UI::QuestPanelUIController;

  // `config`: the text of "QuestRankConfig"; empty for the data's own ranks.
  explicit QuestUiTestWorld(std::string config = {}) : config(std::move(config)) {
    // The data path is global to the process; the destructor puts this value back so that the next
    // test isn't left with this world's folder.
    previousDataPath = engine::Application::DataPath();
    // `this->` is needed: the parameter of the same name has been moved from, and testing it could
    // choose the data's ranks by mistake.
    if (this->config.empty()) {
      engine::Application::SetDataPath(engine::build_info::kDataDir);
    } else {
      resources = env.Folder() / "resources";
      std::filesystem::create_directories(resources);
      // The unnamed stream closes at the end of this statement, so the file is fully written
      // before Launch loads it.
      std::ofstream(resources / "QuestRankConfig.json") << this->config;
      engine::Application::SetDataPath(resources);
    }
    // The configuration names its kinds as text, such as "FamePointsQuestResultEntry", so they
    // have to be registered before Launch loads the quests.
    Plumvale2::GameQuests::GameQuestKinds::Register(Quests::Persistence::QuestConfigKinds::Registered());
    Launch();
  }
  ~QuestUiTestWorld() {
    // Runs while the members still exist, since the manager and the database need an ordered end
    // before the harness goes.
    Close();
    engine::Application::SetDataPath(previousDataPath);
  }
  QuestUiTestWorld(const QuestUiTestWorld&) = delete;
  QuestUiTestWorld& operator=(const QuestUiTestWorld&) = delete;

  // The services as start-up leaves them, and the quest manager loaded from the database.
  void Launch() {
    using ServiceLocator::GameServices;
    // The services made from here to `results` are new at each launch, while ads, audio, texts and
    // wallet are the world's own and are registered again as they are.
    bus = std::make_shared<KXUnity::Events::KXEventManager>();
    mediator = std::make_shared<Plumvale2::UIService::UIMediator>();
    mediator->Init();
    loader = std::make_shared<Plumvale2::SceneManagement::SceneLoader>();
    // The action given to the service only counts its calls, so a test can tell when a back key
    // got as far as the root.
    backKey = std::make_shared<Plumvale2::BackKeyService>(Plumvale2::BackKeyAction([this] { ++rootBackKeys; }));
    trigger = std::make_shared<FeedbackValueEffect::FeedbackTrigger>();
    trigger->RegisterCurrencyValues();
    // Needs the new trigger, so it follows it; after a restart, results paid through an older
    // object would notify the former trigger.
    results = std::make_shared<FamePayingResults>(credits, trigger);
    GameServices::RegisterService<KXUnity::Events::IEventManager>(bus);
    GameServices::RegisterService<Plumvale2::UIService::IUIMediator>(mediator);
    GameServices::RegisterService<Plumvale2::SceneManagement::ISceneLoader>(loader);
    GameServices::RegisterService<Plumvale2::IBackKeyService>(backKey);
    GameServices::RegisterService<FeedbackValueEffect::IFeedbackTrigger>(trigger);
    GameServices::RegisterService<Plumvale2::Ads::IAdsService>(ads);
    GameServices::RegisterService<KxAudioService::IAudioService>(audio);
    GameServices::RegisterService<Plumvale2::Localization::ILocalization>(strings);
    // Close empties this pointer, so a restart opens the file again. A repeated Launch without
    // Close goes on with the open database.
    if (!provider)
      provider = KorvixGames::Database::DatabaseProvider::Create(
          "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
          KorvixGames::Database::DataMigrationOptions::Ignore, false);
    // Creation is asynchronous; Await holds the test here until the manager is ready, so Launch
    // returns with its quests loaded.
    manager = harness.Await(Quests::QuestManager::Create(bus, provider->GetDatabase(false),
                                                          Plumvale2::GameQuests::GameQuestKinds::QuestTypes(),
                                                          results, analytics));
    GameServices::RegisterService<Quests::IQuestManager>(manager);
    Plumvale2::GameQuests::UI::QuestsPanel::Register();
    // The builder runs at each load of the scene and not here. FromLocator is therefore called at
    // that time and finds the manager registered above.
    engine::SceneManager::Register(kScene, [this](engine::Scene& scene) {
      engine::GameObject* canvas = scene.CreateObject("GameCanvas");
      canvas->AddComponent<engine::Canvas>();
      if (beforePanel) beforePanel(*canvas);
      using Plumvale2::GameQuests::UI::QuestPanelServices;
      // Kept as a handle, because the scene owns the panel and may be unloaded while the world
      // lives on.
      panel = Plumvale2::GameQuests::UI::QuestsPanel::Build(*canvas, QuestPanelServices::FromLocator());
    });
  }

  // Opens the game scene (single mode) and runs the frame that loads it and one more.
  void OpenGame() {
    loader->LoadScene(kScene, engine::LoadMode::Single);
    harness.Step(2);
  }

  // The player closes the game and opens it again on the same folders.
  void Restart() {
    // The old manager and database must be finished before the harness restarts. Clearing the
    // locator then drops its shares in the old services, so that Launch begins without them.
    Close();
    harness.Restart();
    ServiceLocator::GameServices::Clear();
    Launch();
  }

  void Close() {
    panel = nullptr;
    // The locator may still share the manager, so releasing our pointer need not end it; Reset
    // does the stopping, and does it while the database is still open.
    if (manager) manager->Reset();
    manager.reset();
    backKey.reset();
    // A second Close, as when a test calls it and the destructor follows, finds the pointers empty
    // and skips this.
    if (provider) {
      std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false))->Shutdown();
      provider.reset();
    }
  }

  void Send(const Quests::Events::QuestActionEvent& e) { bus->DispatchEvent(e); }
  // The quests from CollectRanks share one act, context and goal, so a single call moves them
  // together: Collect(5) finishes a goal of 5, half fills a goal of 10 and leaves 2000 at 5.
  void Collect(double amount) { Send(QuestAction("Collect", "Tree", "Collect", amount)); }

  std::shared_ptr<Quests::IQuest> QuestById(const std::string& id) const {
    for (const auto& quest : manager->Quests())
      if (quest->QuestId() == id) return quest;
    // Null when the manager's present list has no such id, so check the result before using it for
    // a quest of another rank.
    return nullptr;
  }
  // Needs an open game scene: before OpenGame and after Close the handle is empty and there is
  // nothing to dereference. The same goes for PanelController.
  Plumvale2::GameQuests::UI::QuestsPanelUI& Panel() { return *panel.Get(); }
  Controller& PanelController() { return panel.Get()->Controller(); }
  // Reads the currency name that FamePayingResults pays into; the two strings must stay equal.
  double Fame() const { return credits->GetCreditValue("FameCurrency"); }
  bool IsActive(const std::string& name) const {
    engine::GameObject* go = engine::GameObject::Find(name);
    // False for a missing object as well as for a hidden one, or one under a hidden parent, so it
    // can't tell these apart.
    return go != nullptr && go->ActiveInHierarchy();
  }
  // The errors and exceptions logged so far, one line each, but the test driver's own (a tap the
  // test expects to fail).
  std::vector<std::string> Errors() const {
    std::vector<std::string> lines;
    // A search held to position 0 tests just the start of the message, so an error that mentions
    // the driver further on is still listed. Warnings are left out, among them the controller's
    // note on a repeated rank claim.
    for (const auto& entry : logs.Entries())
      if ((entry.type == engine::LogType::Error || entry.type == engine::LogType::Exception) &&
          entry.message.rfind("UiTestDriver", 0) != 0)
        lines.push_back(entry.message);
    return lines;
  }

  // Lets every animation (card exits, popups) play out.
  void Settle() { harness.StepSeconds(1.0); }

  plumtest::TestEnvironment env;
  // Declared before the harness, so it is already listening when the harness starts and still
  // listening while it is destroyed.
  engine::LogCapture logs;
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  std::string config;
  // Stays empty when the data's own ranks are used.
  std::filesystem::path resources;
  std::filesystem::path previousDataPath;

  std::shared_ptr<KXUnity::Events::KXEventManager> bus;
  std::shared_ptr<Plumvale2::UIService::UIMediator> mediator;
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader;
  std::shared_ptr<Plumvale2::BackKeyService> backKey;
  std::shared_ptr<FeedbackValueEffect::FeedbackTrigger> trigger;
  std::shared_ptr<FakeCredits> credits = std::make_shared<FakeCredits>();
  std::shared_ptr<FamePayingResults> results;
  std::shared_ptr<QuestUiAds> ads = std::make_shared<QuestUiAds>();
  std::shared_ptr<FakeAudioService> audio = std::make_shared<FakeAudioService>();
  std::shared_ptr<DataStrings> strings = std::make_shared<DataStrings>();
  std::shared_ptr<KorvixGames::AnalyticsService> analytics =
      std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<plumtest::FakeLogger>());
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<Quests::QuestManager> manager;
  engine::Handle<Plumvale2::GameQuests::UI::QuestsPanelUI> panel;
  // Runs in the scene's builder before the panel is built (a component that starts first).
  std::function<void(engine::GameObject& canvas)> beforePanel;
  int rootBackKeys = 0;
};

}  // namespace plumtest
