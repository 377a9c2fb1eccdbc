#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"
#include "foundation/i_logger.h"
#include "platform/remote_config_service.h"

namespace KorvixGames::Firebase {

// Activation of fetched values and the completion of initialisation exclude each other, so the
// values that were validated are the values served: shared by RemoteConfig and its adapter.
struct RemoteConfigCompletionGate {
  std::mutex mutex;
  bool completed = false;
};

// The adapter over the outside remote-configuration service.
class RemoteConfigFirebase {
 public:
  // The service start-up check; its answer is not used here.
  using DependencyCheck = std::function<engine::Task<bool>()>;

  static constexpr const char* kCreationDatePreference = "kx_creation_date";
  static constexpr int kCreationDateWaits = 5;
  static constexpr int kCreationDateWaitMs = 500;

  RemoteConfigFirebase(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IRemoteConfigService> service,
                       DependencyCheck checkDependencies, std::shared_ptr<RemoteConfigCompletionGate> gate);
  // Stops a fetch under way: its completion never arrives after this.
  ~RemoteConfigFirebase();
  RemoteConfigFirebase(const RemoteConfigFirebase&) = delete;
  RemoteConfigFirebase& operator=(const RemoteConfigFirebase&) = delete;

  // Checks the service, waits for the first-run date (at most 2.5 s), hands the defaults to the
  // service and starts a fetch, which is not awaited.
  engine::Task<void> Initialize();
  void Fetch();

  bool HasKeyValue(const std::string& key) const;
  std::string GetStringValue(const std::string& key) const;
  std::vector<std::string> GetAllKeys() const;

  // Raised on the fetch's worker thread once a fetch has ended in any way. Add handlers before
  // Initialize.
  engine::EventView<>& OnCompleteFetch() { return onCompleteFetch_; }

 private:
  void FetchCompleted(const platform::RemoteFetchOutcome& outcome);
  void ApplyFetchedData();

  std::shared_ptr<ILogger> logger_;
  std::shared_ptr<platform::IRemoteConfigService> service_;
  DependencyCheck checkDependencies_;
  std::shared_ptr<RemoteConfigCompletionGate> gate_;
  engine::Event<> onCompleteFetch_;
};

}  // namespace KorvixGames::Firebase
