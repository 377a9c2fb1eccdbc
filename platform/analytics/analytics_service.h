#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The state of the service's native parts on this device.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

struct AnalyticsUser {
  std::string userId;
  std::string displayName;  // empty for an anonymous user
};

// How an anonymous sign-in ended, as the service's task would: with a user, cancelled, or
// faulted with the failure's text.
struct SignInResult {
  enum class Kind { Succeeded, Canceled, Faulted };
  Kind kind = Kind::Faulted;
  AnalyticsUser user;
  std::string error;
};

struct EventParameter {
  std::string name;
  std::variant<std::string, double> value;
};

struct PushMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

// The outside analytics service: its native dependencies, an anonymous sign-in that it keeps
// between runs, analytics (events, user properties, user id) and push-message registration.
// Any thread.
class IAnalyticsService {
 public:
  // The service's standard screen-view event and its two parameters.
  static constexpr const char* kEventScreenView = "screen_view";
  static constexpr const char* kParameterScreenName = "screen_name";
  static constexpr const char* kParameterScreenClass = "screen_class";

  virtual ~IAnalyticsService() = default;

  virtual DependencyStatus CheckDependencies() = 0;
  // Tries to install what is missing; ask CheckDependencies again afterwards.
  virtual void FixDependencies() = 0;

  // The user signed in on this device, in this run or an earlier one.
  virtual std::optional<AnalyticsUser> CurrentUser() const = 0;
  // `done` is called once, on a worker thread unless scripted otherwise, and never after
  // Shutdown has returned.
  virtual void SignInAnonymously(std::function<void(SignInResult)> done) = 0;

  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& userId) = 0;

  // Registers for push messages as soon as it is on; the registration token then reaches every
  // token handler, also those added later. Handlers may be called on any thread.
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  virtual void AddTokenReceivedHandler(std::function<void(const std::string& token)> handler) = 0;
  virtual void AddMessageReceivedHandler(std::function<void(const PushMessage& message)> handler) = 0;

  // Stops sign-ins under way (their answers never come) and waits for their workers.
  virtual void Shutdown() = 0;
};

}  // namespace platform
