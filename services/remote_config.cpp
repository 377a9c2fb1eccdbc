/*
 * Decides once per run whether remote values or shipped defaults are served. Initialize starts a
 * time-out and a fetch; the first to end gets through DispatchFetchCompleteEvent, which validates
 * the remote set, closes the gate, completes `initialized` and copies experiments to user
 * properties. GetValue then follows that verdict, falling back to the defaults key by key. The
 * state is shared with the fetch's worker thread, so completion runs under the gate's mutex.
 */
#include "services/remote_config.h"

#include <atomic>

#include "engine/awaitables.h"
#include "engine/completion_source.h"
#include "engine/log.h"
#include "engine/spawn.h"
#include "services/config_defaults.h"
#include "services/remote_config_validator.h"

namespace KorvixGames::Firebase {

namespace {
constexpr PackageLogTags kTag = PackageLogTags::RemoteConfig;
constexpr const char* kExperiments[] = {"experiment_1", "experiment_2", "experiment_3", "experiment_4"};
}  // namespace

// Shared with the time-out and the fetch's worker thread, which may outlive a call into this.
struct RemoteConfig::State {
  std::shared_ptr<ILogger> logger;
  std::shared_ptr<platform::IRemoteConfigService> service;
  RemoteConfigFirebase::DependencyCheck checkDependencies;
  SetUserProperty setUserProperty;

  engine::CompletionSource<bool> initialized;
  std::shared_ptr<RemoteConfigCompletionGate> gate = std::make_shared<RemoteConfigCompletionGate>();
  std::unique_ptr<RemoteConfigFirebase> firebaseRemoteConfig;
  // Borrowed from ConfigDefaults, and null until Initialize runs; GetDefaultValue then asks
  // ConfigDefaults itself.
  const std::map<std::string, std::string>* defaultValues = nullptr;
  std::unique_ptr<RemoteConfigValidator> remoteConfigValidator;
  // Written before `initialized` completes; readers come only after it.
  std::atomic<bool> remoteIsValid = false;
  // Set by a read that comes before completion and never cleared: GetValue stays on defaults even
  // if the remote set later proves valid, so one run does not mix the two.
  bool lockedInDefault = false;

  // Runs at most once to its end: whichever of the time-out and the fetch's end comes first.
  void DispatchFetchCompleteEvent(bool timeout) {
    {
      // Held across the check, the validation and the flag. The loser of the race waits here and
      // then returns, and the adapter cannot activate new values between validation and
      // completion.
      const std::lock_guard lock(gate->mutex);
      if (gate->completed) return;
      logger->Log(kTag, std::string("Fetch Completed. Timeout: ") + (timeout ? "True" : "False") + ".");
      if (timeout) logger->LogWarning(kTag, "[RemoteConfig] Timeout, move on.");
      // Also runs after a time-out, on whatever the service already holds: values activated by an
      // earlier run can still pass and be served.
      ValidateRemoteConfigs();
      gate->completed = true;
    }
    // Done after the lock is released, because reads take the same non-recursive mutex in
    // IsCompleted.
    initialized.SetResult(true);
    logger->Log(kTag, "Initialized: True");
    LogExperiments();
  }

  void ValidateRemoteConfigs() {
    // Without a service the adapter is never created, which counts as invalid and selects the
    // defaults.
    const bool valid = firebaseRemoteConfig && remoteConfigValidator && remoteConfigValidator->Validate(*firebaseRemoteConfig);
    remoteIsValid = valid;
    logger->Log(kTag, valid ? "RemoteConfig have passed validation" : "RemoteConfig have been rejected, using default only");
  }

  // Runs whatever the validation verdict was, so an experiment value is reported even when the set
  // it came with is rejected.
  void LogExperiments() {
    if (!firebaseRemoteConfig) return;
    for (const char* key : kExperiments) {
      if (!firebaseRemoteConfig->HasKeyValue(key)) continue;
      const std::string value = firebaseRemoteConfig->GetStringValue(key);
      if (setUserProperty) setUserProperty(key, value);
      logger->Log(kTag, std::string("Set property ") + key + " to " + value);
    }
  }

  bool IsCompleted() const {
    const std::lock_guard lock(gate->mutex);
    return gate->completed;
  }

  void ValidateInitialization() {
    if (IsCompleted()) return;
    engine::Log::Error(
        "[Remote Config] Trying to GetValue before initialization is completed, the game will only use default values "
        "now to assure consistency :(");
    lockedInDefault = true;
  }
};

namespace {

// The state is taken by value, so the coroutine keeps it alive if RemoteConfig is destroyed during
// the delay.
engine::Task<void> PerformTimeout(std::shared_ptr<RemoteConfig::State> state, int milliseconds) {
  co_await engine::Delay(milliseconds / 1000.0, engine::TimeKind::Real);
  state->DispatchFetchCompleteEvent(true);
}

}  // namespace

RemoteConfig::RemoteConfig(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IRemoteConfigService> service,
                           RemoteConfigFirebase::DependencyCheck checkDependencies, SetUserProperty setUserProperty)
    : state_(std::make_shared<State>()) {
  state_->logger = std::move(logger);
  state_->service = std::move(service);
  state_->checkDependencies = std::move(checkDependencies);
  state_->setUserProperty = std::move(setUserProperty);
}

RemoteConfig::~RemoteConfig() {
  // The fetch's worker may still be finishing its completion (the experiments are logged after
  // Initialized completes): join it before the adapter it reads goes.
  if (state_->service) state_->service->Shutdown();
  // Reset explicitly because a pending time-out may still hold the state, which would keep the
  // adapter alive until the delay ends.
  state_->firebaseRemoteConfig.reset();
}

engine::Task<void> RemoteConfig::Initialize() {
  const std::shared_ptr<State> state = state_;
  // Started before the adapter's own waits, so the ten seconds cover those as well as the fetch.
  engine::Spawn(PerformTimeout(state, kTimeoutMs), "remote configuration time-out");
  state->defaultValues = &ConfigDefaults::GetDefaultValues();
  state->remoteConfigValidator = std::make_unique<RemoteConfigValidator>(state->logger);
  state->remoteConfigValidator->Init();
  if (!state->service) {
    state->DispatchFetchCompleteEvent(false);
    co_return;
  }
  state->firebaseRemoteConfig =
      std::make_unique<RemoteConfigFirebase>(state->logger, state->service, state->checkDependencies, state->gate);
  // A weak hold: the handler runs on the worker, which RemoteConfig joins before its state goes.
  State* raw = state.get();
  // A shared pointer here would form a cycle, since the state owns the adapter and the adapter
  // owns the handler. It is added before Initialize because that call starts the fetch.
  state->firebaseRemoteConfig->OnCompleteFetch().Add([raw] { raw->DispatchFetchCompleteEvent(false); });
  co_await state->firebaseRemoteConfig->Initialize();
}

engine::Task<bool> RemoteConfig::Initialized() const { return state_->initialized.Task(); }

// Ignores the validation verdict, so a rejected set is still readable here. An early call
// nevertheless locks later GetValue calls to the defaults.
std::string RemoteConfig::GetRemoteValue(const std::string& key) {
  state_->ValidateInitialization();
  const auto& adapter = state_->firebaseRemoteConfig;
  return adapter && adapter->HasKeyValue(key) ? adapter->GetStringValue(key) : "";
}

std::string RemoteConfig::GetDefaultValue(const std::string& key) {
  const auto& defaults = state_->defaultValues ? *state_->defaultValues : ConfigDefaults::GetDefaultValues();
  const auto it = defaults.find(key);
  return it == defaults.end() ? "" : it->second;
}

std::string RemoteConfig::GetValue(const std::string& key) {
  state_->ValidateInitialization();
  if (state_->remoteIsValid && !state_->lockedInDefault) {
    std::string remote = GetRemoteValue(key);
    // An empty remote text counts as absent, so that key alone falls back while others stay
    // remote.
    if (!remote.empty()) return remote;
    state_->logger->Log(kTag, "[RemoteConfig] " + key + " key not found in remote falling back to default");
  }
  std::string text = GetDefaultValue(key);
  if (text.empty()) state_->logger->LogError(kTag, "[RemoteConfig] " + key + " key not found in default values!");
  return text;
}

void RemoteConfig::LogError(const std::string& message) { state_->logger->LogError(kTag, message); }

}  // namespace KorvixGames::Firebase
