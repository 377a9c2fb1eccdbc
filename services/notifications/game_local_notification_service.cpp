/*
 * Schedules the game's reminders from a remote configuration that Init loads into one shared
 * static State. The Register methods work out time and texts, and their results go through
 * Schedule, which checks the player's switch, to INotificationService. They are run by the delayed
 * first pass, by overseer events, by the first focus loss after the switch is turned on, and by
 * outside callers of the public ones. Until Init has found a configuration they do nothing.
 */
#include "services/notifications/game_local_notification_service.h"

#include <cmath>
#include <exception>
#include <functional>
#include <set>
#include <stop_token>
#include <vector>

#include "economy/branch.h"
#include "economy/i_game_economy_controller.h"
#include "engine/awaitables.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/random.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "engine/utc_clock.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/game_services.h"
#include "foundation/timer.h"
#include "localization/i_localization.h"
#include "overseers/i_overseer_service.h"
#include "services/i_remote_config.h"
#include "services/notifications/i_notification_service.h"
#include "storage/i_persistent_data.h"

namespace Plumvale2::LocalNotification {

namespace Overseers = Plumvale2::OverseerService;
using ServiceLocator::GameServices;

namespace {

constexpr const char* kTag = "[LocalNotification] ";

struct State {
  std::optional<RemoteNotificationConfig> configs;
  // Kept after Init because the free-gacha delay is read from it at each registration.
  std::shared_ptr<KorvixGames::Firebase::IRemoteConfig> remoteConfig;
  engine::Subscription equipped;
  engine::Subscription leveledUp;
  // The first pass of the current Init.
  std::stop_source pass{std::nostopstate};
  // Switched back on: everything is scheduled again when the application next loses focus.
  bool scheduleAtFocusLoss = false;
};

// The state is built on the first call, so it does not depend on the initialization order of other
// statics.
State& Current() {
  static State state;
  return state;
}

// The search resumes after the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. The placeholder must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// On the kept timer host: runs `scheduleAll` at the first focus loss after the switch came on.
class FocusLossScheduling final : public engine::Component {
 public:
  // Takes a function pointer because ScheduleAll is private; a member function of the service
  // hands it over.
  explicit FocusLossScheduling(void (*scheduleAll)()) : scheduleAll(scheduleAll) {}

 protected:
  void OnApplicationFocus(bool hasFocus) override {
    State& state = Current();
    if (hasFocus || !state.scheduleAtFocusLoss) return;
    // Cleared before the preference is checked, so one focus loss uses up the request even if the
    // preference is 0 by then.
    state.scheduleAtFocusLoss = false;
    if (engine::PlayerPrefs::GetInt(GameLocalNotificationService::kEnabledPreference, 1) != 0) scheduleAll();
  }

 private:
  void (*scheduleAll)();
};

// A registered economy without its tree still counts as not loaded, because the overseer income is
// computed from the tiers' branches.
bool EconomyLoaded() {
  const auto economy = GameServices::GetService<::GameEconomy::IGameEconomyController>();
  return economy && economy->MotherTree() != nullptr;
}

}  // namespace

// Start-up registers the localization after Init, and builds the economy later still; the pass
// waits for each instead of skipping what it needs them for.
engine::Task<void> GameLocalNotificationService::FirstPass(std::stop_token host, std::stop_token pass) {
  // The host token comes from the routine host, while the pass token is stopped by a later Init or
  // by ResetForTests. This delay listens only to the host, so a pass stopped during it still waits
  // out the time and leaves at the check after the next wait.
  co_await engine::Delay(kFirstPassDelaySeconds, engine::TimeKind::Scaled, host);
  // A stop also makes the condition true; otherwise a stopped pass would keep polling for as long
  // as no localization is registered.
  const std::function<bool()> localized = [pass] {
    return pass.stop_requested() || GameServices::GetService<Localization::ILocalization>() != nullptr;
  };
  co_await engine::WaitUntil(localized, 0, host);
  if (pass.stop_requested()) co_return;
  RegisterTimeAwayNotifications();
  RegisterFreeGachaNotification();
  // A separate wait, so a slow economy holds back only the overseer notification and not the two
  // registered above.
  const std::function<bool()> loaded = [pass] { return pass.stop_requested() || EconomyLoaded(); };
  co_await engine::WaitUntil(loaded, 0, host);
  if (pass.stop_requested()) co_return;
  RegisterOverseerCurrencyGainedNotification(kOverseerNotificationSeconds);
}

void GameLocalNotificationService::Init(std::shared_ptr<KorvixGames::Firebase::IRemoteConfig> remoteConfig) {
  State& state = Current();
  // Clears what an earlier Init set up before the null check below, so even a failed Init leaves
  // no old pass, subscription or configuration at work.
  if (state.pass.stop_possible()) state.pass.request_stop();
  state.equipped.Reset();
  state.leveledUp.Reset();
  state.remoteConfig = std::move(remoteConfig);
  state.configs.reset();
  if (!state.remoteConfig) {
    engine::Log::Error(std::string(kTag) + "Init without remote configuration: nothing is scheduled");
    return;
  }
  state.configs = state.remoteConfig->GetValue<std::optional<RemoteNotificationConfig>>(kRemoteConfigKey);
  // Has to follow the loading of the configuration, since CancelAll takes the ids to cancel from
  // it.
  if (!NotificationsEnabled()) CancelAll();

  if (const auto overseers = GameServices::GetService<Overseers::IOverseerService>()) {
    // The two events pass different arguments, and none are needed: the best earner is worked out
    // afresh from all equipped overseers each time.
    const auto schedule = [](auto&&...) { RegisterOverseerCurrencyGainedNotification(kOverseerNotificationSeconds); };
    if (const auto allocation = overseers->OverseerTreeAllocation())
      state.equipped = allocation->OnEquippedOverseerInTreeRank().Add(
          [schedule](const std::string& id, int tier) { schedule(id, tier); });
    if (const auto levelUp = overseers->OverseerLevelUpService())
      state.leveledUp = levelUp->OnOverseerLeveledUp().Add([schedule](const std::string& id) { schedule(id); });
  } else {
    engine::Log::Warning(std::string(kTag) + "no IOverseerService at Init: equipping and levelling up schedule nothing");
  }

  if (!state.configs) return;
  KorvixGames::Timer* host = KorvixGames::Timer::SharedHost();
  if (host == nullptr) {
    engine::Log::Error(std::string(kTag) + "no runtime to host the first pass");
    return;
  }
  // A stop source that has been stopped stays stopped, so each pass needs a new one.
  state.pass = std::stop_source();
  // FirstPass takes both tokens by value, so they live in the coroutine and outlast this lambda.
  host->Routines().Start([pass = state.pass.get_token()](std::stop_token token) { return FirstPass(token, pass); });
}

const std::optional<RemoteNotificationConfig>& GameLocalNotificationService::Configs() { return Current().configs; }

bool GameLocalNotificationService::NotificationsEnabled() {
  // A player who has never touched the switch has no stored value and counts as enabled.
  return engine::PlayerPrefs::GetInt(kEnabledPreference, 1) != 0;
}

void GameLocalNotificationService::Schedule(const std::string& id, const std::string& title, const std::string& text,
                                            engine::DateTime time) {
  // Checked here as well as in the callers because each reminder reaches the notification service
  // through this method.
  if (!NotificationsEnabled()) return;
  const auto service = GameServices::GetService<Notifications::INotificationService>();
  if (!service) {
    engine::Log::Error(std::string(kTag) + "no INotificationService: \"" + id + "\" is not scheduled");
    return;
  }
  service->SetLocalNotification(id, title, text, time, "", "", 0);
}

void GameLocalNotificationService::SetLocalNotification(engine::DateTime time, const NotificationConfig& config) {
  // Checked before the localization is looked up, so a switched-off game logs no error about a
  // missing one.
  if (!NotificationsEnabled()) return;
  const auto localization = GameServices::GetService<Localization::ILocalization>();
  if (!localization) {
    engine::Log::Error(std::string(kTag) + "no ILocalization: \"" + config.Id + "\" is not scheduled");
    return;
  }
  Schedule(config.Id, localization->Get(config.TitleKey), localization->Get(config.DescriptionKey), time);
}

void GameLocalNotificationService::RegisterTimeAwayNotifications() {
  const auto& configs = Current().configs;
  if (!configs) return;
  for (std::size_t i = 0; i < configs->TimeAwayConfigs.size(); ++i) {
    const auto& entry = configs->TimeAwayConfigs[i];
    const std::string which = "days_away_notification[" + std::to_string(i) + "]";
    // A draw from an empty list, or a date in the past or at no time, is no reminder.
    if (entry.Notifications.empty()) {
      engine::Log::Warning(std::string(kTag) + which + " has no notifications; skipped");
      continue;
    }
    // Fractions such as 0.5 pass; zero, negative values, infinities and NaN do not.
    if (!(std::isfinite(entry.Days) && entry.Days > 0)) {
      engine::Log::Warning(std::string(kTag) + which + " has days " + std::to_string(entry.Days) +
                           "; a reminder needs a positive number of days; skipped");
      continue;
    }
    // One variant is drawn per entry. The draw relies on Range leaving out its upper bound: with 3
    // notifications the index must be 0, 1 or 2.
    const int index = engine::Random::Default().Range(0, static_cast<int>(entry.Notifications.size()));
    engine::DateTime fire;
    // A finite but huge number of days can still leave the range of dates; only this entry is then
    // dropped and the loop goes on.
    try {
      fire = engine::UtcClock::Now().AddDays(entry.Days);
    } catch (const std::exception& error) {
      engine::Log::Warning(std::string(kTag) + which + ": " + error.what() + "; skipped");
      continue;
    }
    SetLocalNotification(fire, entry.Notifications[static_cast<std::size_t>(index)]);
  }
}

void GameLocalNotificationService::RegisterFreeGachaNotification() {
  const State& state = Current();
  if (!state.configs) return;
  const auto store = GameServices::GetService<KorvixGames::IPersistentData>();
  // Without a recorded free draw there is no moment to count the delay from.
  if (!store || !store->HasValue(kLastFreeGachaGetKey)) return;
  const auto last = store->GetValue<engine::DateTime>(kLastFreeGachaGetKey, engine::DateTime::MinValue());
  // remoteConfig is not null here: Init sets configs only after checking it, and the two are
  // replaced together.
  const float delay = state.remoteConfig->GetValue<float>(kFreeGachaDelayKey);
  engine::DateTime fire;
  try {
    // With a last draw at 10:00 and a delay of 3600, the notification is due at 11:00 UTC. If that
    // has already passed, the draw is ready and nothing is scheduled.
    fire = last.ToUniversalTime().AddSeconds(delay);
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string(kTag) + "the free-gacha time is out of range (" + error.what() + ")");
    return;
  }
  if (fire > engine::UtcClock::Now()) SetLocalNotification(fire, state.configs->GachaNotification);
}

// Finds the equipped overseer with the highest income and fills the configured text with its name
// and what it gathers in the given time. Gives nothing if a service, the configuration or an
// earning overseer is missing.
std::optional<std::pair<std::string, std::string>> GameLocalNotificationService::GetStringsForManagerNotification(
    double secondsElapsed) {
  const auto& configs = Current().configs;
  const auto overseers = GameServices::GetService<Overseers::IOverseerService>();
  const auto economy = GameServices::GetService<::GameEconomy::IGameEconomyController>();
  const auto localization = GameServices::GetService<Localization::ILocalization>();
  if (!configs || !overseers || !economy || !localization || economy->MotherTree() == nullptr) return std::nullopt;
  const auto allocation = overseers->OverseerTreeAllocation();
  const auto collection = overseers->OverseerCollection();
  if (!allocation || !collection) return std::nullopt;
  const int unlockedTiers = economy->GetCurrentTierIndex();

  std::shared_ptr<Overseers::OverseerInfo> best;
  double bestRate = 0;
  for (const auto& id : allocation->GetAllEquippedOverseers()) {
    const auto overseer = (*collection)[id];
    // Only a money collector earns; its take per second is the collector's.
    if (!overseer || !overseer->HasAutoMoneyCollector()) continue;
    const auto* level = overseer->CurrentLevelData();
    const int tier = allocation->GetOverseerTierIndex(id);
    // Leaves out an overseer whose level data is missing, or whose tier is negative or beyond the
    // current one.
    if (level == nullptr || tier < 0 || tier > unlockedTiers) continue;
    double perSecond = 0;
    for (const auto& branch : economy->GetTierActiveBranches(tier)) {
      // Also guards the division below: a rate of zero, a negative one or NaN is skipped.
      if (!branch || !(branch->TimeRate() > 0)) continue;
      perSecond += branch->GetBranchProfitWithoutBonus() / branch->TimeRate();
    }
    // Branches with profit 100 at rate 4 and profit 30 at rate 2 give 25 + 15 = 40 per second. A
    // boost of 2 and a collector share of 0.25 make that 20, which over 14400 seconds becomes
    // 288000 in the text.
    const double rate = perSecond * overseer->MoneyBoost() * level->AutoMoneyCollect;
    // The first of equal rates stays; a rate of 0 is never chosen.
    if (rate > bestRate) {
      bestRate = rate;
      best = overseer;
    }
  }
  if (!best) return std::nullopt;

  std::string title = localization->Get(configs->ManagerNotification.TitleKey);
  std::string text = localization->Get(configs->ManagerNotification.DescriptionKey);
  // Only the text has its placeholders filled; the title is used as localized. The overseer's name
  // is itself a localization key.
  ReplaceAll(text, "{0}", localization->Get(best->Name()));
  ReplaceAll(text, "{1}", Utils::CurrencyAbbreviator::Abbreviate(bestRate * secondsElapsed));
  return std::make_pair(std::move(title), std::move(text));
}

void GameLocalNotificationService::RegisterOverseerCurrencyGainedNotification(int secondsToNotification) {
  const auto& configs = Current().configs;
  if (!configs || !NotificationsEnabled()) return;
  const auto texts = GetStringsForManagerNotification(secondsToNotification);
  if (!texts) return;
  // The same number of seconds sets the amount in the text and the firing time, so the two must
  // change together. The id is the same each time, so AndroidNotificationService replaces the
  // pending notification and the wait restarts from the latest event.
  Schedule(configs->ManagerNotification.Id, texts->first, texts->second,
           engine::UtcClock::Now().AddSeconds(secondsToNotification));
}

// Unlike FirstPass this does not wait: whatever service or economy is absent at the focus loss
// makes its reminder be skipped.
void GameLocalNotificationService::ScheduleAll() {
  RegisterTimeAwayNotifications();
  RegisterFreeGachaNotification();
  RegisterOverseerCurrencyGainedNotification(kOverseerNotificationSeconds);
}

void GameLocalNotificationService::SetNotificationsEnabled(bool enabled) {
  // Stored before the configuration is checked, so the choice is kept without one and the next
  // Init follows it.
  engine::PlayerPrefs::SetInt(kEnabledPreference, enabled ? 1 : 0);
  State& state = Current();
  // Withdraws a request still waiting for a focus loss, which matters when the player switches on
  // and then off again without leaving.
  state.scheduleAtFocusLoss = false;
  if (!state.configs) return;
  if (!enabled) {
    CancelAll();
    return;
  }
  KorvixGames::Timer* host = KorvixGames::Timer::SharedHost();
  if (host == nullptr) {
    engine::Log::Error(std::string(kTag) + "no runtime to wait for the focus loss in: nothing is scheduled again");
    return;
  }
  // The component stays on the host once added; adding it at each switch-on would pile up
  // listeners.
  if (host->GetComponent<FocusLossScheduling>() == nullptr)
    host->gameObject()->AddComponent<FocusLossScheduling>(&GameLocalNotificationService::ScheduleAll);
  state.scheduleAtFocusLoss = true;
}

// Does not look at the switch, because it runs exactly when notifications are off.
void GameLocalNotificationService::CancelAll() {
  const auto& configs = Current().configs;
  if (!configs) return;
  const auto service = GameServices::GetService<Notifications::INotificationService>();
  if (!service) return;
  // Which variant was drawn for a days-away entry is not remembered, so the ids of all variants
  // are cancelled. The set makes an id shared by several entries be cancelled once.
  std::set<std::string> ids{configs->GachaNotification.Id, configs->ManagerNotification.Id};
  for (const auto& entry : configs->TimeAwayConfigs)
    for (const auto& notification : entry.Notifications) ids.insert(notification.Id);
  ids.erase("");
  for (const auto& id : ids) service->CancelLocalNotification(id);
}

void GameLocalNotificationService::ResetForTests() {
  State& state = Current();
  // Must precede the assignment, which drops the stop source; after that a running pass could no
  // longer be told to stop.
  if (state.pass.stop_possible()) state.pass.request_stop();
  state = State();
}

}  // namespace Plumvale2::LocalNotification
