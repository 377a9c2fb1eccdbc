#pragma once

// The welcome-back popups on the economy start-up gives them, for their tests and pictures
// (header only, so it stays out of the library): a first launch that grows the first branch, a
// quit, and a return some seconds later with the popup opened over a stand-in game scene.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/held_ads_service.h"
#include "economy/economy_startup_test_world.h"
#include "engine/date_time.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time_span.h"
#include "engine/ui_test_driver.h"
#include "engine/utc_clock.h"
#include "foundation/threading_utility.h"
#include "hud/welcome_back/welcome_back_scenes.h"
#include "startup/application_popups.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"

namespace plumtest {

class WelcomeBackTestWorld {
 public:
  static constexpr const char* kOverseer = "basket_bea";  // collects money and fruit on its tier

  explicit WelcomeBackTestWorld(double frameTime = 0.05)
      : game({.frameTime = frameTime, .start = engine::DateTime(2026, 3, 1, 9, 0, 0, engine::DateTimeKind::Utc)}) {}
  ~WelcomeBackTestWorld() {
    backKey.reset();
    harness().Quit();
    game.Close();
    KorvixGames::ThreadingUtility::ResetForTests();
  }

  engine::TestHarness& harness() { return game.harness; }

  // A first launch that buys the first branch, plays a little and, with `overseer`, equips one.
  void FirstLaunch(bool overseer = false) {
    game.StartServices();
    game.StartEconomy();
    player.ShowTree();
    player.GrowTree();
    if (overseer) {
      game.overseers->AddOverseerToken(kOverseer, 1);
      game.overseers->OverseerTreeAllocation()->EquipOverseer(kOverseer, 0);
    }
    harness().StepSeconds(2);
    player.SwipeAll();
    StartScenes();
  }

  // The player quits and comes back `seconds` later.
  void ComeBackAfter(double seconds) {
    const engine::DateTime resume = engine::UtcClock::Now() + engine::TimeSpan::FromSeconds(seconds);
    backKey.reset();
    player.views.clear();
    harness().Restart();
    game.Close();
    KorvixGames::ThreadingUtility::ResetForTests();
    harness().AdvanceWallClock(resume - engine::UtcClock::Now());
    game.StartServices(resume);
    game.StartEconomy();
    StartScenes();
  }

  // What the game root does: the popup additively over "GameScene".
  void Open(const std::string& popup) {
    loader->LoadScene(popup, engine::LoadMode::Additive);
    harness().Step(2);
  }
  bool IsOpen(const std::string& popup) const { return engine::SceneManager::IsLoaded(popup); }

  Plumvale2::Popups::WelcomeBackServices Services() {
    return {game.economy, game.collector, game.sessionEnd, ads, loader, backKey, game.analytics, game.audio};
  }

  // Every "welcome_back_collected" sent, as "watched_video=..|time_away=..".
  std::vector<std::string> WelcomeBackEvents() const {
    std::vector<std::string> sent;
    for (const auto& call : *game.calls) {
      if (call.operation != "SendEvent" || call.name != "welcome_back_collected") continue;
      std::string text;
      for (const auto& p : call.parameters) text += (text.empty() ? "" : "|") + p.ToString();
      sent.push_back(text);
    }
    return sent;
  }
  // The screens reported, in order.
  std::vector<std::string> Screens() const {
    std::vector<std::string> screens;
    for (const auto& call : *game.calls)
      if (call.operation == "SetScreen") screens.push_back(call.name);
    return screens;
  }
  // Money held on each active branch.
  std::map<std::string, double> Stocks() const {
    std::map<std::string, double> stocks;
    for (const auto& branch : game.economy->GetActiveBranches()) stocks[branch->Name()] = branch->ProducedProfit();
    return stocks;
  }
  std::map<std::string, double> OfflineProfits() const {
    std::map<std::string, double> profits;
    for (const auto& branch : game.economy->GetActiveBranches()) profits[branch->Name()] = branch->GetOfflineProfit();
    return profits;
  }
  std::map<std::string, double> Balances() const {
    std::map<std::string, double> balances;
    for (const auto& key : game.wallet->CreditKeys()) balances[key] = game.wallet->GetCreditValue(key);
    return balances;
  }

  EconomyStartupTestWorld game;
  PanelPlayer player{game};
  std::shared_ptr<HeldAdsService> ads = std::make_shared<HeldAdsService>();
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader;
  std::shared_ptr<Plumvale2::BackKeyService> backKey;
  engine::UiTestDriver ui{&game.harness};

 private:
  // Start-up's part for this run: loader, back key, the popups' scenes and the game scene.
  void StartScenes() {
    loader = std::make_shared<Plumvale2::SceneManagement::SceneLoader>();
    backKey = std::make_shared<Plumvale2::BackKeyService>(
        Plumvale2::Popups::ApplicationPopups::OpenExitGamePopupAction(loader));
    Plumvale2::Popups::ApplicationPopups::Register();
    Plumvale2::Popups::WelcomeBackScenes::Register(Services());
    engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
    // Additive: the start-up objects of the test world live in the harness's first scene.
    loader->LoadScene("GameScene", engine::LoadMode::Additive);
    harness().Step();
  }
};

}  // namespace plumtest
