#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics_service.h"
#include "platform/analytics/json_lines_sink.h"

namespace platform {

// The analytics service's stand-in. Every call is a JSON line of <persistent data>/platform/
// analytics/events.jsonl (buffered: see JsonLinesSink); the push token never is. The signed-in
// user is kept in user.json of the same folder for later runs.
//
// Faults ("analytics_fault"): "dependencies_fixable" (missing until fixed), "dependencies_missing"
// (the fix does not help), "sign_in_cancelled", "sign_in_network", "sign_in_error". An offline
// device (no internet reachability) fails a sign-in with the network error too.
class LocalAnalyticsService final : public IAnalyticsService {
 public:
  static constexpr const char* kService = "analytics";
  static constexpr const char* kNetworkErrorText =
      "A network error (such as timeout, interrupted connection or unreachable host) has occurred.";
  static constexpr const char* kInternalErrorText = "An internal error has occurred.";

  enum class SignInAnswer { Success, Cancel, NetworkError, OtherError };
  enum class AnswerThread { Worker, Caller };
  // How the next sign-ins answer: the outcome (unset: the fault setting decides), a delay before
  // the answer (real time, on the worker) and the thread it comes on.
  struct SignInScript {
    std::optional<SignInAnswer> answer;
    std::chrono::milliseconds delay{0};
    AnswerThread thread = AnswerThread::Worker;
  };

  explicit LocalAnalyticsService(std::size_t maxFileBytes = JsonLinesSink::kDefaultMaxFileBytes);
  ~LocalAnalyticsService() override;
  LocalAnalyticsService(const LocalAnalyticsService&) = delete;
  LocalAnalyticsService& operator=(const LocalAnalyticsService&) = delete;

  DependencyStatus CheckDependencies() override;
  void FixDependencies() override;
  std::optional<AnalyticsUser> CurrentUser() const override;
  void SignInAnonymously(std::function<void(SignInResult)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& userId) override;
  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  void AddTokenReceivedHandler(std::function<void(const std::string& token)> handler) override;
  void AddMessageReceivedHandler(std::function<void(const PushMessage& message)> handler) override;
  void Shutdown() override;

  // --- Scripting, for tests and for a person trying the game.
  void Script(SignInScript script);
  // While held, sign-in workers wait before answering; Release lets them answer.
  void HoldSignIn();
  void ReleaseSignIn();
  // Waits until every sign-in and registration worker has ended (release held ones first).
  void WaitUntilIdle();
  // A push message arriving; the handlers run on the calling thread.
  void DeliverMessage(const PushMessage& message);

  const std::shared_ptr<JsonLinesSink>& Sink() const { return sink_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void RunSignIn(std::stop_token token, SignInScript script, const std::function<void(SignInResult)>& done);
  SignInResult Answer(SignInAnswer answer);
  SignInAnswer ScriptedOrFaultAnswer(const SignInScript& script) const;
  void LoadUser();
  void MakeToken();
  void Record(const char* call, nlohmann::ordered_json details = nlohmann::ordered_json::object());

  const std::filesystem::path folder_;
  const std::filesystem::path userFile_;
  std::shared_ptr<JsonLinesSink> sink_;

  mutable std::mutex mutex_;
  std::condition_variable_any released_;
  bool dependenciesFixed_ = false;
  std::optional<AnalyticsUser> user_;
  SignInScript script_;
  bool held_ = false;
  bool tokenRegistration_ = false;
  std::optional<std::string> token_;
  std::vector<std::function<void(const std::string&)>> tokenHandlers_;
  std::vector<std::function<void(const PushMessage&)>> messageHandlers_;
  std::vector<std::jthread> workers_;
};

}  // namespace platform
