#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/task.h"
#include "foundation/i_logger.h"
#include "platform/remote_config_service.h"
#include "services/i_remote_config.h"
#include "services/remote_config_firebase.h"

namespace KorvixGames::Firebase {

// Remote values replace the shipped defaults only when the whole remote set passes validation,
// and only from the moment initialisation completes: at the fetch's end or after a 10 s time-out,
// whichever comes first. Start-up awaits Initialize and Initialized, then registers it.
class RemoteConfig final : public IRemoteConfig {
 public:
  // Sets an analytics user property directly on the analytics service.
  using SetUserProperty = std::function<void(const std::string& name, const std::string& value)>;

  static constexpr int kTimeoutMs = 10000;

  // Without a service (tools, not play mode) initialisation completes at once on the defaults.
  RemoteConfig(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IRemoteConfigService> service = nullptr,
               RemoteConfigFirebase::DependencyCheck checkDependencies = nullptr, SetUserProperty setUserProperty = nullptr);
  ~RemoteConfig() override;

  engine::Task<void> Initialize();
  // Completes once, with true, when initialisation has completed; resumes on the main thread.
  engine::Task<bool> Initialized() const;

  std::string GetValue(const std::string& key) override;
  std::string GetDefaultValue(const std::string& key) override;
  void LogError(const std::string& message) override;
  // The service's text for the key, or "".
  std::string GetRemoteValue(const std::string& key);
  using IRemoteConfig::GetValue;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace KorvixGames::Firebase
