#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

enum class RemoteFetchStatus { Success, Failure, Pending };
enum class RemoteValueSource { Remote, Default, None };

// How a fetch ended, as the service's task would: ran to completion (then the last fetch status
// says whether values arrived), cancelled, or faulted with a message.
struct RemoteFetchOutcome {
  enum class Kind { Completed, Canceled, Faulted };
  Kind kind = Kind::Completed;
  std::string error;
};

struct RemoteValue {
  std::string text;
  RemoteValueSource source = RemoteValueSource::None;
};

// The outside remote-configuration service: in-app defaults, a fetch from the server, activation
// of what was fetched (kept by the service across runs), and one value per key. Any thread.
class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;

  virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
  // `done` is called once, on a worker thread, when the fetch has ended in any way; never after
  // Shutdown has returned. A cache age of zero always asks the server.
  virtual void Fetch(std::chrono::seconds cacheAge, std::function<void(RemoteFetchOutcome)> done) = 0;
  virtual RemoteFetchStatus LastFetchStatus() const = 0;
  virtual std::string LastFailureReason() const = 0;
  // Makes the last fetched values the ones served; true when there was something to activate.
  virtual bool Activate() = 0;
  // Every key with a remote or default value, sorted.
  virtual std::vector<std::string> GetAllKeys() const = 0;
  virtual RemoteValue GetValue(const std::string& key) const = 0;
  // Stops fetches under way and waits for their workers.
  virtual void Shutdown() = 0;
};

}  // namespace platform
