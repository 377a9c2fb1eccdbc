/*
 * Decides what the player meets when the game scene starts, from one stored preference. The first
 * session queues a quest action, clears the preference, reports the cut-scene and triggers the
 * intro. Later sessions start the ambience and open at most one welcome-back popup, the managers'
 * one taking precedence over the general one. Waiting steps run as routines on the component, and
 * services are looked up where they are needed, so a missing one costs its own step and not the
 * whole start. A flag for the whole process, tied to the engine runtime, records that a root has
 * started.
 */
#include "startup/game_scene/game_root.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "audio/ambience_config.h"
#include "audio/i_audio_ambience.h"
#include "economy/i_game_economy_controller.h"
#include "economy/i_game_state_on_closing.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/runtime.h"
#include "engine/scene_manager.h"
#include "engine/task.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/i_event_manager.h"
#include "overseers/i_overseer_service.h"
#include "overseers/i_overseer_tree_allocation.h"
#include "quests/quest_act_type.h"
#include "quests/quest_constants.h"
#include "quests/quest_context.h"
#include "quests/quest_goal.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2 {
namespace {

using ServiceLocator::GameServices;

// Outlives a scene and its game root; the guard in MarkInitialized clears it when the runtime
// drops its hooks.
bool gInitialized = false;

// A service the game root's step needs; a missing one is logged and that step skipped.
template <typename T>
std::shared_ptr<T> Lookup(const char* name, const char* step) {
  auto service = GameServices::GetService<T>();
  if (!service) engine::Log::Error(std::string("GameRoot: ") + name + " is not registered; " + step + " skipped");
  return service;
}

// The first-session quest action goes out a frame after the game root starts, once the quest
// panel, which starts after it, shows the quest that counts it.
engine::Task<void> SendFirstSessionQuestAction(std::stop_token token) {
  co_await engine::NextFrame(token);
  const auto events = Lookup<KXUnity::Events::IEventManager>("IEventManager", "the first-session quest action");
  if (!events) co_return;
  Quests::Events::QuestActionEvent e;
  e.Act = std::make_shared<const Quests::QuestActType>(GameQuests::QuestConstants::ActOpen);
  e.Context = std::make_shared<const Quests::QuestContext>(GameQuests::QuestConstants::ContextGameScene);
  e.Goal = std::make_shared<const Quests::QuestGoal>(GameQuests::QuestConstants::GoalOpenForTheFirstTime);
  e.Amount = 1;
  events->DispatchEvent(e);
}

// The delay counts scaled time, so a paused game holds the popup back. The loader is looked up
// after the wait, not before it.
engine::Task<void> OpenManagersPopupLater(std::stop_token token) {
  co_await engine::Delay(GameRoot::kManagersPopupDelaySeconds, engine::TimeKind::Scaled, token);
  if (const auto loader = Lookup<SceneManagement::ISceneLoader>("ISceneLoader", GameRoot::kWelcomeBackPopupManagers))
    loader->LoadScene(GameRoot::kWelcomeBackPopupManagers, engine::LoadMode::Additive);
}

}  // namespace

bool GameRoot::IsInitialized() { return gInitialized; }

void GameRoot::MarkInitialized() {
  // A second root in the same runtime stops here and adds no second hook.
  if (gInitialized) return;
  gInitialized = true;
  // The flag belongs to this runtime: its hooks go when it ends, and with them the flag.
  struct Guard {
    // Not copyable, because destroying a copy would clear the flag while the runtime still runs.
    // The hook therefore holds the guard through a shared pointer, which can be copied freely.
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { gInitialized = false; }
  };
  // The hook does nothing when the phase runs; it exists for the guard it captures. Without a
  // current runtime there is no guard, and the flag stays set.
  if (engine::Runtime* runtime = engine::Runtime::Current())
    runtime->AddPhaseHook(engine::Runtime::Phase::Render, [guard = std::make_shared<Guard>()] {});
}

void GameRoot::Start() {
  // An absent key reads as 1, so a fresh installation counts as the first session. A stored value
  // other than 1 leads to the later one.
  isFirstSession = engine::PlayerPrefs::GetInt(FirstSessionPrefsKey, 1);
  MarkInitialized();
  if (isFirstSession == 1) {
    BeginFirstSession();
  } else {
    BeginLaterSession();
  }
}

void GameRoot::BeginFirstSession() {
  Routines().Start([](std::stop_token token) { return SendFirstSessionQuestAction(token); });
  // Written before the intro is triggered, so the next start takes the later path even if the
  // intro is cut short or has no animator.
  engine::PlayerPrefs::SetInt(FirstSessionPrefsKey, 0);
  if (const auto analytics = Lookup<KorvixGames::IAnalytics>("IAnalytics", CutsceneStart))
    analytics->SendEvent(CutsceneStart, {});
  if (engine::Animator* animator = cutsceneAnimator.Get()) {
    animator->SetTrigger(cutsceneAnimatorTrigger);
  } else {
    engine::Log::Error("GameRoot: no intro cut-scene animator; the intro does not play");
  }
}

void GameRoot::BeginLaterSession() {
  const auto overseers = Lookup<OverseerService::IOverseerService>("IOverseerService", "the managers' welcome back");
  // Equipped overseers settle the matter: the function returns without looking at the economy or
  // the session end, so the two popups do not both open.
  if (overseers && !overseers->OverseerTreeAllocation()->GetAllEquippedOverseers().empty()) {
    StartAmbience();
    Routines().Start([](std::stop_token token) { return OpenManagersPopupLater(token); });
    return;
  }
  // Both services are looked up before either is tested, so two missing ones give two log lines in
  // the same start.
  const auto economy = Lookup<GameEconomy::IGameEconomyController>("IGameEconomyController", "the welcome back");
  const auto sessionEnd = Lookup<OffGameTimer::IGameStateOnClosing>("IGameStateOnClosing", "the welcome back");
  StartAmbience();
  // The popup needs both an active branch and a stored session end. The ambience above has started
  // either way.
  if (economy && sessionEnd && economy->HasActiveBranch() && sessionEnd->HasSessionEndState())
    OpenPopup(kWelcomeBackPopup);
}

void GameRoot::StartAmbience() {
  if (const auto ambience = Lookup<Audio::IAudioAmbience>("IAudioAmbience", "the game ambience"))
    ambience->SetAmbience(Audio::AmbienceConfig::Gameplay());
}

// The scene name also serves as the step named in the log when the loader is missing.
void GameRoot::OpenPopup(const char* sceneName) {
  if (const auto loader = Lookup<SceneManagement::ISceneLoader>("ISceneLoader", sceneName))
    loader->LoadScene(sceneName, engine::LoadMode::Additive);
}

}  // namespace Plumvale2
