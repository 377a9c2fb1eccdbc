/*
 * Builds a small running game around the news scene. Constructing BreakingNewsTestWorld registers
 * its member objects as services, loads a bare GameScene and starts counting dialogue ends;
 * destroying it clears the registry. A test moves time on with StepUntil or PressBack, then reads
 * the outcome from the recorders' lists, the balloon texts and the counters. Analytics and audio
 * calls are written down as text, while events, scene loading and the back key run through the
 * game's own classes. The registry is shared by the whole process, so two worlds must not be alive
 * at once.
 */
#pragma once

// What the cut-scene tests share (header only, so it stays out of the library): the services a
// news scene looks up, as start-up registers them, with recording stand-ins for analytics, ads
// and sound, and the shipped strings.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/fake_ads_service.h"
#include "audio/audio_ambience.h"
#include "audio/i_audio_service.h"
#include "economy/i_game_economy_controller.h"
#include "economy/tree_tier.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "features/breaking_news/breaking_news_scene.h"
#include "features/breaking_news/breaking_news_service.h"
#include "features/breaking_news/timeline_config_loader.h"
#include "foundation/events/dialogue_ended_event.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/kx_event_manager.h"
#include "localization/i_localization.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "storage/test_environment.h"

namespace plumtest {

// Every event with its parameters as text ("clicks=3", "skip=true"), and the screens reported.
class NewsRecordingAnalytics final : public KorvixGames::IAnalytics {
 public:
  struct Sent {
    std::string name;
    std::map<std::string, std::string> parameters;
  };
  void SetScreen(const std::string& screenName) override { screens.push_back(screenName); }
  // Appends, so setting a property twice leaves two entries, such as "level=1" and then "level=2".
  void SetUserProperty(const std::string& name, const std::string& value) override { properties.push_back(name + "=" + value); }
  // Purchases and ad impressions are dropped, so a test cannot find them in the lists.
  void LogPurchase(const std::string&, const KorvixGames::Product&, bool) override {}
  void SendEvent(const std::string& eventName, const std::vector<KorvixGames::AnalyticsParameter>& parameters) override {
    Sent sent{eventName, {}};
    // The map sorts by key and a repeated key keeps its last value, so neither the sending order
    // nor a duplicate can be checked here.
    for (const auto& p : parameters) sent.parameters[p.parameterKey] = p.ValueText();
    events.push_back(std::move(sent));
  }
  void LogAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&) override {}
  // The same text on each call; a test must not rely on two results being different.
  std::string GenerateUniqueString() override { return "unique"; }

  // Returns the matches in sending order. The pointers lead into the events vector, which may
  // reallocate when another event is sent, so read them before stepping further or call this
  // again.
  std::vector<const Sent*> Named(const std::string& name) const {
    std::vector<const Sent*> found;
    for (const auto& e : events)
      if (e.name == name) found.push_back(&e);
    return found;
  }

  std::vector<Sent> events;
  std::vector<std::string> screens;
  std::vector<std::string> properties;
};

// What plays: "bgm <key>" (with " after <intro>"), "stop bgm", "sound <key>[ looped]", "stop <key>".
class RecordingAudioService final : public KxAudioService::IAudioService {
 public:
  // The unnamed flag is not recorded. PlayAudio("bell", false, true) and PlayAudio("bell", true,
  // true) both write "sound bell looped".
  void PlayAudio(const std::string& name, bool, bool loop) override { journal.push_back("sound " + name + (loop ? " looped" : "")); }
  void StopAudio(const std::string& name) override { journal.push_back("stop " + name); }
  void PlayBGM(const std::string& name) override { journal.push_back("bgm " + name); }
  // Writes " after " even for an empty intro, so such a call differs from the one-argument PlayBGM
  // by its trailing text.
  void PlayBGM(const std::string& name, bool, const std::string& intro) override {
    journal.push_back("bgm " + name + " after " + intro);
  }
  void StopBGM() override { journal.push_back("stop bgm"); }

  std::vector<std::string> journal;
};

// The shipped strings of one language; a key it lacks reads as the key.
class ShippedStrings final : public Plumvale2::Localization::ILocalization {
 public:
  // The language member is set before the body runs, and Load reads that member rather than the
  // moved-from parameter.
  explicit ShippedStrings(std::string language = "en") : language(std::move(language)) { Load(); }

  std::string CurrentLanguage() override { return language; }
  // The new table is in place before the event is raised, so a listener that calls Get from its
  // handler already reads the new language. The event is raised even when the code is the same as
  // before.
  void SetCurrentLanguage(const std::string& code) override {
    language = code;
    Load();
    changed.Invoke();
  }
  // A fixed list, not read from the table, so a language added to the strings has to be added here
  // too.
  std::vector<std::string> Languages() const override { return {"en", "pt"}; }
  LanguageChanged::View& OnLanguageChange() override { return changed; }
  void AddLocalizationStrings(const std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>&) override {}
  std::string Get(const std::string& key) override {
    const auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
  }
  // The arguments are ignored: placeholders stay in the returned text as they were written, and a
  // test should compare against the unformatted string.
  std::string GetAndFormat(const std::string& key, const std::vector<std::string>&) override { return Get(key); }

  // Static, so a test can compare texts of any language without changing the current one. A file
  // that does not load or a language it lacks gives an empty table, and Get then returns each key
  // unchanged. A value that is not a string makes get throw.
  static std::map<std::string, std::string> Table(const std::string& language) {
    std::map<std::string, std::string> table;
    const auto json = engine::Resources::LoadJson("StreamingAssets/Bundles/Android/game-localization/Localization");
    if (json && json->contains(language))
      for (const auto& [key, text] : json->at(language).items()) table[key] = text.get<std::string>();
    return table;
  }

 private:
  // Replaces the whole table, so no text of the previous language is left behind for a key the new
  // one lacks.
  void Load() { texts = Table(language); }

  std::string language;
  std::map<std::string, std::string> texts;
  LanguageChanged changed;
};

// An economy that only has a current tier; the news service needs no more of it.
class TierOnlyEconomy final : public GameEconomy::IGameEconomyController {
 public:
  // Makes a new tier instead of changing the old one, so a pointer taken earlier keeps its former
  // name and stage. SetTier("Tier2", 3) puts "Tier2" into both the configuration and the TierDRM,
  // with stage 3 in the latter. The stage list is empty, so code under test must not index into
  // it.
  void SetTier(const std::string& name, int stage) {
    Plumvale2::Tree::TierConfig config;
    config.Name = name;
    tier = std::make_shared<Plumvale2::Tree::TreeTier>(config, GameEconomy::TierDRM{name, stage},
                                                       std::vector<Plumvale2::Tree::TierStage>{}, true);
  }
  // Handed out by reference, so the code under test can assign it and the test can call it to play
  // the end of an upgrade. Check that it is set first: calling an empty std::function throws.
  std::function<void()> finished;
  // Null until SetTier has been called, and GetCurrentTier then returns null as well.
  std::shared_ptr<Plumvale2::Tree::TreeTier> tier;

  std::shared_ptr<Plumvale2::Tree::TreeTier> GetCurrentTier() const override { return tier; }
  std::function<void()>& OnUpgradeTreeFinished() override { return finished; }

  engine::Task<void> Init() override { return engine::Task<void>::CompletedTask(); }
  void Reset() override {}
  double GetLastActiveBranchProfit() override { return 0; }
  double GetLastActiveBranchProfitPerTier(int) override { return 0; }
  TierList GetActiveTiers() const override { return {}; }
  int GetCurrentTierIndex() const override { return 0; }
  void UpgradeTree() override {}
  int GetRankToUnlockNextBranch() const override { return 0; }
  bool GetTreeUpgradeUnlockState() const override { return false; }
  double GetTreeUpgradeCost() const override { return 0; }
  BranchList GetActiveBranches() const override { return {}; }
  BranchList GetTierActiveBranches(int) const override { return {}; }
  bool HasActiveBranch() const override { return false; }
  // Null, like the other pointer getters of this class apart from GetCurrentTier; code that
  // follows one of them needs a richer fake.
  std::shared_ptr<Plumvale2::Tree::MotherTree> MotherTree() const override { return nullptr; }
  void SetMotherTree(std::shared_ptr<Plumvale2::Tree::MotherTree>) override {}
  engine::EventView<>& OnUpgradeTree() override { return upgradeTree; }
  engine::EventView<double>& OnChangeCashValue() override { return cash; }
  std::shared_ptr<Plumvale2::Tree::Branch> GetNextBranch() const override { return nullptr; }
  engine::EventView<>& OnUpgradeTier() override { return upgradeTier; }
  engine::EventView<int>& OnUpgradeStage() override { return upgradeStage; }
  std::shared_ptr<GameEconomy::IUpgradable> TouchCollectController() const override { return nullptr; }
  std::shared_ptr<GameEconomy::Analytics::EconomyAnalytics> Analytics() const override { return nullptr; }
  std::shared_ptr<GameEconomy::Analytics::EconomyStatistics> Statistics() const override { return nullptr; }
  Plumvale2::PowerRain::PowerRainController* PowerRainController() const override { return nullptr; }
  double GetTotalOfflineProfit() override { return 0; }
  int GetTotalTimePassedOffline() const override { return 0; }
  void ProcessOfflineReward() override {}
  void DoubleManagerOfflineGains() override {}
  void ProcessCollectorUpgrade(double) override {}
  void ProcessMoneyCollected(double) override {}
  double GetBirdSoftCurrencyReward(int, int) override { return 0; }
  void ProcessBirdSoftCurrencyReward(int, int) override {}
  void ProcessBirdHardCurrencyReward(double) override {}
  int GetBranchTierId(const std::string&) const override { return 0; }
  void CollectFruit(const std::string&, int) override {}
  void SendUpgradesAnalytics() override {}
  const Plumvale2::OffGameTimer::IPowerRainStateSource* PowerRainStateSource() const override { return nullptr; }

 private:
  // These exist so that the event getters have something to return. Nothing in this class raises
  // them, so their subscribers stay silent.
  engine::Event<> upgradeTree, upgradeTier;
  engine::Event<double> cash;
  engine::Event<int> upgradeStage;
};

// The services of a running game around the "BreakingNews" scene, and a stand-in game scene.
class BreakingNewsTestWorld {
 public:
  static constexpr const char* kNews = "BreakingNews";

  // The members below are built before this body runs, so the registry receives the same objects
  // the test reads through the world, such as analytics and audio.
  explicit BreakingNewsTestWorld(std::string language = "en")
      : localization(std::make_shared<ShippedStrings>(std::move(language))) {
    using ServiceLocator::GameServices;
    GameServices::RegisterService<KXUnity::Events::IEventManager>(events);
    GameServices::RegisterService<Plumvale2::SceneManagement::ISceneLoader>(loader);
    GameServices::RegisterService<Plumvale2::IBackKeyService>(backKey);
    GameServices::RegisterService<KorvixGames::IAnalytics>(analytics);
    GameServices::RegisterService<Plumvale2::Ads::IAdsService>(ads);
    GameServices::RegisterService<KxAudioService::IAudioService>(audio);
    GameServices::RegisterService<Plumvale2::Audio::IAudioAmbience>(ambience);
    GameServices::RegisterService<Plumvale2::Localization::ILocalization>(localization);
    // Both scene names are registered before the load below asks for one of them by name.
    BreakingNews::BreakingNewsScene::Register();
    engine::SceneManager::Register("GameScene", [](engine::Scene& scene) { scene.CreateObject("GameRoot"); });
    loader->LoadScene("GameScene", engine::LoadMode::Single);
    harness.Step();
    // The callback writes to this world's counter, so the event manager must not raise the event
    // once the world is gone.
    events->AddEventListener<BreakingNews::DialogueEndedEvent>(
        [this](const BreakingNews::DialogueEndedEvent*) { ++dialogueEnds; });
  }
  // Empties the whole registry, including services a test registered itself, so the next world
  // starts from nothing. The members are still alive at this point and are released afterwards.
  ~BreakingNewsTestWorld() { ServiceLocator::GameServices::Clear(); }

  // Takes the bare file name, since the folder is put in front of it here.
  static std::shared_ptr<const BreakingNews::TimelineConfig> Shipped(const std::string& name) {
    return BreakingNews::TimelineConfigLoader::Load(std::string(BreakingNews::TimelineConfigLoader::kFolder) + name,
                                                    BreakingNews::TimelineRules::News());
  }
  // Text that is not valid JSON throws in parse, before the loader is reached. ordered_json keeps
  // the keys in the order they were written.
  static std::shared_ptr<const BreakingNews::TimelineConfig> FromJson(const std::string& json) {
    return BreakingNews::TimelineConfigLoader::FromJson(nlohmann::ordered_json::parse(json), "Configs/BreakingNews/Timelines/Test",
                                                        BreakingNews::TimelineRules::News());
  }

  bool NewsOpen() const { return engine::SceneManager::IsLoaded(kNews); }
  // Steps until `done` or the frame budget runs out; whether it came.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      // Tested before stepping, so a condition that already holds costs no frame.
      if (done()) return true;
      harness.Step();
    }
    // One more look after the last step: with maxFrames 2 the condition is tested up to three
    // times around two steps.
    return done();
  }
  // Takes two frames, one with the key down and one after its release, so a second call is seen as
  // a new press. Allow for both when counting frames.
  void PressBack() {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    harness.Step();
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    harness.Step();
  }
  // The text object's name is the actor plus a suffix: Balloon("Farmer") reads
  // "FarmerBalloonText".
  std::optional<std::string> Balloon(const std::string& actor) const { return ui.ReadText(actor + "BalloonText"); }

  // Members are built from here downwards and destroyed in reverse, so the environment is there
  // before the harness and the services and outlives them.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<KXUnity::Events::KXEventManager> events = std::make_shared<KXUnity::Events::KXEventManager>();
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader = std::make_shared<Plumvale2::SceneManagement::SceneLoader>();
  // Raised by the root action handed to backKey below.
  int rootBackKeys = 0;
  std::shared_ptr<Plumvale2::BackKeyService> backKey =
      std::make_shared<Plumvale2::BackKeyService>(Plumvale2::BackKeyAction([this] { ++rootBackKeys; }));
  std::shared_ptr<NewsRecordingAnalytics> analytics = std::make_shared<NewsRecordingAnalytics>();
  std::shared_ptr<plumtest::FakeAdsService> ads = std::make_shared<plumtest::FakeAdsService>();
  std::shared_ptr<RecordingAudioService> audio = std::make_shared<RecordingAudioService>();
  // Built from audio, which must therefore stay declared above it; what the ambience plays lands
  // in the same journal.
  std::shared_ptr<Plumvale2::Audio::AudioAmbience> ambience = std::make_shared<Plumvale2::Audio::AudioAmbience>(audio);
  std::shared_ptr<ShippedStrings> localization;
  // Keeps a pointer to the harness, so it must be declared after it.
  engine::UiTestDriver ui{&harness};
  int dialogueEnds = 0;
};

}  // namespace plumtest
