/*
 * Answers the analytics interface on the device itself: calls are recorded as JSON lines through
 * sink_, and the signed-in user is kept in a state file that the constructor loads. Push tokens,
 * and sign-ins not scripted to answer on the caller's thread, are produced by workers held in
 * workers_; script_, held_ and ServiceFault decide how and when a sign-in ends. mutex_ guards the
 * state shared with those workers and is released before a handler or callback runs, so these can
 * call methods that lock it. WaitUntilIdle and Shutdown join the workers.
 */
#include "platform/analytics/local_analytics_service.h"

#include <cstdio>
#include <random>
#include <utility>

#include "engine/application.h"
#include "platform/analytics/json_line_writer.h"
#include "platform/service_fault.h"
#include "platform/state_file.h"

namespace platform {

namespace {

std::string RandomText(std::size_t length) {
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::mt19937 random(device());
  // The upper bound is inclusive: 62 characters give indices 0 to 61.
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string text;
  text.reserve(length);
  for (std::size_t i = 0; i < length; ++i) text += kAlphabet[pick(random)];
  return text;
}

const char* AnswerName(LocalAnalyticsService::SignInAnswer answer) {
  switch (answer) {
    case LocalAnalyticsService::SignInAnswer::Success: return "succeeded";
    case LocalAnalyticsService::SignInAnswer::Cancel: return "cancelled";
    case LocalAnalyticsService::SignInAnswer::NetworkError: return "network error";
    case LocalAnalyticsService::SignInAnswer::OtherError: return "error";
  }
  return "error";
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

// folder_ must be declared before userFile_ and sink_, since both paths are built from it and
// members are initialised in order of declaration.
LocalAnalyticsService::LocalAnalyticsService(std::size_t maxFileBytes)
    : folder_(engine::Application::PersistentDataPath() / "platform" / kService),
      userFile_(folder_ / "user.json"),
      sink_(std::make_shared<JsonLinesSink>(folder_ / "events.jsonl", maxFileBytes)) {
  LoadUser();
}

// Workers capture `this`, so they must be joined while the members still exist.
LocalAnalyticsService::~LocalAnalyticsService() { Shutdown(); }

void LocalAnalyticsService::Record(const char* call, nlohmann::ordered_json details) {
  nlohmann::ordered_json line{{"call", call}};
  // ordered_json keeps "call" first in the line, with the details after it in their given order.
  for (auto& [key, value] : details.items()) line[key] = std::move(value);
  sink_->Write(line);
}

void LocalAnalyticsService::LoadUser() {
  const auto bytes = StateFile(userFile_).Read();
  if (!bytes) return;
  // Text that does not parse, a missing userId (at throws) and an empty one all end in the same
  // handler; a missing displayName just reads as empty.
  try {
    const auto stored = nlohmann::json::parse(*bytes);
    AnalyticsUser user{stored.at("userId").get<std::string>(), stored.value("displayName", std::string())};
    if (user.userId.empty()) throw std::runtime_error("no user id");
    user_ = std::move(user);
  } catch (const std::exception& e) {
    // Kept for a person to look at; the service starts signed out.
    StateFile(userFile_).MoveAside(e.what());
  }
}

DependencyStatus LocalAnalyticsService::CheckDependencies() {
  const std::string fault = ServiceFault::Get(kService);
  DependencyStatus status = DependencyStatus::Available;
  {
    const std::lock_guard lock(mutex_);
    // With "dependencies_fixable" a check says UnavailableMissing until FixDependencies has run,
    // and Available after that; with "dependencies_missing" fixing changes nothing.
    if (fault == "dependencies_missing" || (fault == "dependencies_fixable" && !dependenciesFixed_)) {
      status = DependencyStatus::UnavailableMissing;
    }
  }
  Record("CheckDependencies", {{"status", DependencyStatusName(status)}});
  return status;
}

void LocalAnalyticsService::FixDependencies() {
  const bool fixable = ServiceFault::Get(kService) == "dependencies_fixable";
  {
    const std::lock_guard lock(mutex_);
    if (fixable) dependenciesFixed_ = true;
  }
  Record("FixDependencies");
}

std::optional<AnalyticsUser> LocalAnalyticsService::CurrentUser() const {
  const std::lock_guard lock(mutex_);
  return user_;
}

// A scripted answer wins over a fault, and a fault over the network state. Workers ask after their
// delay and hold, so a fault set while a sign-in is held still decides its outcome.
LocalAnalyticsService::SignInAnswer LocalAnalyticsService::ScriptedOrFaultAnswer(const SignInScript& script) const {
  if (script.answer) return *script.answer;
  const std::string fault = ServiceFault::Get(kService);
  if (fault == "sign_in_cancelled") return SignInAnswer::Cancel;
  if (fault == "sign_in_network") return SignInAnswer::NetworkError;
  if (fault == "sign_in_error") return SignInAnswer::OtherError;
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    return SignInAnswer::NetworkError;
  }
  return SignInAnswer::Success;
}

SignInResult LocalAnalyticsService::Answer(SignInAnswer answer) {
  Record("SignInAnswered", {{"outcome", AnswerName(answer)}});
  switch (answer) {
    case SignInAnswer::Cancel: return {SignInResult::Kind::Canceled, {}, ""};
    case SignInAnswer::NetworkError: return {SignInResult::Kind::Faulted, {}, kNetworkErrorText};
    case SignInAnswer::OtherError: return {SignInResult::Kind::Faulted, {}, kInternalErrorText};
    case SignInAnswer::Success: break;
  }
  AnalyticsUser user;
  {
    const std::lock_guard lock(mutex_);
    // An existing user is kept, so repeated or simultaneous sign-ins get the same id; checking and
    // setting under one lock ensures it.
    if (!user_) user_ = AnalyticsUser{RandomText(28), ""};
    user = *user_;
  }
  // A failed write keeps the user for this run; the next run signs in afresh.
  StateFile(userFile_).Write(nlohmann::json{{"userId", user.userId}, {"displayName", user.displayName}}.dump());
  return {SignInResult::Kind::Succeeded, std::move(user), ""};
}

void LocalAnalyticsService::SignInAnonymously(std::function<void(SignInResult)> done) {
  Record("SignInAnonymously");
  SignInScript script;
  {
    const std::lock_guard lock(mutex_);
    // A copy, so a later Script call leaves this sign-in as it was started.
    script = script_;
  }
  // Here `done` runs before this method returns, and neither the script's delay nor HoldSignIn
  // applies.
  if (script.thread == AnswerThread::Caller) {
    done(Answer(ScriptedOrFaultAnswer(script)));
    return;
  }
  const std::lock_guard lock(mutex_);
  workers_.emplace_back([this, script, done = std::move(done)](std::stop_token token) { RunSignIn(token, script, done); });
}

void LocalAnalyticsService::RunSignIn(std::stop_token token, SignInScript script,
                                      const std::function<void(SignInResult)>& done) {
  {
    std::unique_lock lock(mutex_);
    // The predicate stays false, so a ReleaseSignIn notification cannot cut the delay short; only
    // the time running out or a stop ends it.
    if (script.delay.count() > 0) released_.wait_for(lock, token, script.delay, [] { return false; });
    released_.wait(lock, token, [this] { return !held_; });
    // Shutting down: nobody waits for the answer any more.
    if (token.stop_requested()) return;
  }
  done(Answer(ScriptedOrFaultAnswer(script)));
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  Record("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
  // Written as text at once: this runs once per event on the caller's thread.
  JsonLineWriter line;
  line.Text("call", "LogEvent").Text("name", name).BeginObject("parameters");
  for (const auto& parameter : parameters) {
    if (const auto* text = std::get_if<std::string>(&parameter.value)) {
      line.Text(parameter.name, *text);
    } else {
      line.Number(parameter.name, std::get<double>(parameter.value));
    }
  }
  sink_->WriteLine(line.EndObject().Take());
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  Record("SetUserProperty", {{"name", name}, {"value", value}});
}

void LocalAnalyticsService::SetUserId(const std::string& userId) { Record("SetUserId", {{"userId", userId}}); }

void LocalAnalyticsService::SetTokenRegistrationOnInitEnabled(bool enabled) {
  Record("SetTokenRegistrationOnInitEnabled", {{"enabled", enabled}});
  const std::lock_guard lock(mutex_);
  // Only a change from off to on starts a worker, and only while there is no token; the worker's
  // MakeToken waits for this lock.
  const bool start = enabled && !tokenRegistration_;
  tokenRegistration_ = enabled;
  if (start && !token_) workers_.emplace_back([this](std::stop_token token) {
    if (!token.stop_requested()) MakeToken();
  });
}

void LocalAnalyticsService::MakeToken() {
  std::vector<std::function<void(const std::string&)>> handlers;
  std::string token;
  {
    // Made and handed out under one lock, so a handler added meanwhile gets it exactly once.
    const std::lock_guard lock(mutex_);
    token_ = RandomText(32) + ":" + RandomText(120);
    token = *token_;
    handlers = tokenHandlers_;
  }
  // The token itself is the device's address for push messages: it is never recorded.
  Record("TokenReceived");
  for (const auto& handler : handlers) handler(token);
}

void LocalAnalyticsService::AddTokenReceivedHandler(std::function<void(const std::string& token)> handler) {
  std::optional<std::string> token;
  {
    const std::lock_guard lock(mutex_);
    // Copied, not moved, because it may be called below with a token that already exists.
    tokenHandlers_.push_back(handler);
    token = token_;
  }
  if (token) handler(*token);
}

// Unlike tokens, messages are not replayed: a handler added late sees only later ones.
void LocalAnalyticsService::AddMessageReceivedHandler(std::function<void(const PushMessage& message)> handler) {
  const std::lock_guard lock(mutex_);
  messageHandlers_.push_back(std::move(handler));
}

// Runs the handlers on the caller's thread from a copy of the list. Of the message only the sender
// is recorded, not its data.
void LocalAnalyticsService::DeliverMessage(const PushMessage& message) {
  Record("MessageReceived", {{"from", message.from}});
  std::vector<std::function<void(const PushMessage&)>> handlers;
  {
    const std::lock_guard lock(mutex_);
    handlers = messageHandlers_;
  }
  for (const auto& handler : handlers) handler(message);
}

void LocalAnalyticsService::Script(SignInScript script) {
  const std::lock_guard lock(mutex_);
  script_ = script;
}

void LocalAnalyticsService::HoldSignIn() {
  const std::lock_guard lock(mutex_);
  held_ = true;
}

void LocalAnalyticsService::ReleaseSignIn() {
  {
    const std::lock_guard lock(mutex_);
    held_ = false;
  }
  // Several sign-ins may be waiting, so all are woken.
  released_.notify_all();
}

// Takes the workers out under the lock but joins without it, as they need mutex_ to finish. A held
// sign-in keeps this waiting until ReleaseSignIn. It must not be called from a worker, which would
// join itself.
void LocalAnalyticsService::WaitUntilIdle() {
  std::vector<std::jthread> workers;
  {
    const std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
}

void LocalAnalyticsService::Shutdown() {
  std::vector<std::jthread> workers;
  {
    const std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  // Stopping all before joining any lets the delays and holds end together. A sign-in already past
  // its stop check still answers, and the join waits for it.
  for (auto& worker : workers) worker.request_stop();
  workers.clear();  // joins
}

}  // namespace platform
