/*
 * Drives a fetch against the remote configuration service and gives access to the values it holds.
 * Initialize prepares the service and calls Fetch; the service's worker later enters
 * FetchCompleted, which applies the data if the fetch succeeded and then raises the completion
 * event whatever the outcome. Activation takes the gate shared with RemoteConfig, so a late answer
 * cannot change values already validated.
 */
#include "services/remote_config_firebase.h"

#include <chrono>

#include "engine/awaitables.h"
#include "engine/player_prefs.h"
#include "services/config_defaults.h"

namespace KorvixGames::Firebase {

namespace {
constexpr PackageLogTags kTag = PackageLogTags::RemoteConfig;
}

RemoteConfigFirebase::RemoteConfigFirebase(std::shared_ptr<ILogger> logger,
                                           std::shared_ptr<platform::IRemoteConfigService> service,
                                           DependencyCheck checkDependencies,
                                           std::shared_ptr<RemoteConfigCompletionGate> gate)
    : logger_(std::move(logger)),
      service_(std::move(service)),
      checkDependencies_(std::move(checkDependencies)),
      gate_(std::move(gate)) {}

// The service must not be null; RemoteConfig creates this adapter only when it has one.
// RemoteConfig's destructor calls Shutdown before this does, so the service must accept a second
// call.
RemoteConfigFirebase::~RemoteConfigFirebase() { service_->Shutdown(); }

engine::Task<void> RemoteConfigFirebase::Initialize() {
  if (checkDependencies_) co_await checkDependencies_();
  // The analytics facade writes the first-run date under this key early in the first run.
  for (int wait = 0; wait < kCreationDateWaits && !engine::PlayerPrefs::HasKey(kCreationDatePreference); ++wait) {
    // The key is tested before each wait, so a run that already has the date fetches without
    // delay; after five waits of 0.5 s the fetch goes ahead without it.
    co_await engine::Delay(kCreationDateWaitMs / 1000.0, engine::TimeKind::Real);
  }
  service_->SetDefaults(ConfigDefaults::GetDefaultValues());
  Fetch();
}

void RemoteConfigFirebase::Fetch() {
  // The service joins its workers before this object goes, so `this` outlives the callback.
  service_->Fetch(std::chrono::seconds(0), [this](platform::RemoteFetchOutcome outcome) { FetchCompleted(outcome); });
}

void RemoteConfigFirebase::FetchCompleted(const platform::RemoteFetchOutcome& outcome) {
  using Kind = platform::RemoteFetchOutcome::Kind;
  if (outcome.kind == Kind::Canceled) {
    logger_->LogError(kTag, "Fetch canceled.");
  } else if (outcome.kind == Kind::Faulted) {
    logger_->LogError(kTag, "Fetch encountered an error: " + outcome.error + ".");
  } else {
    logger_->Log(kTag, "Fetch completed successfully.");
    ApplyFetchedData();
  }
  // Comes after ApplyFetchedData because RemoteConfig's handler validates the active values, and
  // outside the gate's lock because that handler takes the same mutex.
  if (!onCompleteFetch_.Empty()) {
    logger_->Log(kTag, "Executing OnCompleteFetch");
    onCompleteFetch_.Invoke();
  }
}

void RemoteConfigFirebase::ApplyFetchedData() {
  logger_->Log(kTag, "Applying fetched data ...");
  // A fetch that ended without error is still checked here: Failure and Pending activate nothing,
  // yet the completion event follows.
  switch (service_->LastFetchStatus()) {
    case platform::RemoteFetchStatus::Success: {
      const std::lock_guard lock(gate_->mutex);
      // Once the time-out has completed initialisation, this run keeps what it validated.
      if (!gate_->completed) {
        service_->Activate();
        logger_->Log(kTag, "Remote data is available now.");
      }
      break;
    }
    case platform::RemoteFetchStatus::Failure:
      logger_->LogError(kTag, "Fetch failed. Failure reason: " + service_->LastFailureReason());
      break;
    case platform::RemoteFetchStatus::Pending:
      logger_->Log(kTag, "Fetch status is pending.");
      break;
  }
}

// Any source other than None counts, so a key can be present without having been fetched.
bool RemoteConfigFirebase::HasKeyValue(const std::string& key) const {
  return service_->GetValue(key).source != platform::RemoteValueSource::None;
}

std::string RemoteConfigFirebase::GetStringValue(const std::string& key) const { return service_->GetValue(key).text; }

std::vector<std::string> RemoteConfigFirebase::GetAllKeys() const { return service_->GetAllKeys(); }

}  // namespace KorvixGames::Firebase
