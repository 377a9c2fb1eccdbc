/*
 * Drives the remote config service through parsing, fetching, activation, restart and shutdown,
 * with a lambda in place of the network and a temporary folder as the persistent data path. A
 * fetched body becomes visible only after Activate(), which also writes it to activated.json,
 * where the next service instance finds it. Restarts are therefore played by building a second
 * service over the same folder. Injected faults are set through the static ServiceFault, so the
 * fixture resets them after each test.
 */
#include "platform/local_remote_config_service.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/application.h"
#include "platform/service_fault.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using Result = LocalRemoteConfigService::HttpResult;

class LocalRemoteConfigServiceTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X characters in place and returns a pointer into the same buffer, so the
  // pattern has to be a writable local array. The path member copies the text before that array
  // goes away. The data path is set here, before a test body builds a service that looks for its
  // kept file there.
  LocalRemoteConfigServiceTest() {
    char pattern[] = "/tmp/plum_remote_config_XXXXXX";
    folder = ::mkdtemp(pattern);
    engine::Application::SetPersistentDataPath(folder);
  }
  ~LocalRemoteConfigServiceTest() override {
    ServiceFault::ResetForTests();
    std::filesystem::remove_all(folder);
  }

  // Runs one fetch to its end and returns how it ended; waits for the worker, whatever its speed.
  static RemoteFetchOutcome FetchOnce(LocalRemoteConfigService& service) {
    // The callback holds the promise by reference, so this function must block in get() until the
    // callback has run. A fetch that never reported its end would hang the test here rather than
    // fail an expectation.
    std::promise<RemoteFetchOutcome> ended;
    service.Fetch(std::chrono::seconds(0), [&ended](RemoteFetchOutcome outcome) { ended.set_value(outcome); });
    return ended.get_future().get();
  }

  std::filesystem::path folder;
};

TEST_F(LocalRemoteConfigServiceTest, ABodyIsAnObjectOfKeysWhoseStringsAreTheirOwnText) {
  std::string error;
  // Only strings lose their JSON quotes. Other values become compact JSON text: 5 gives "5", false
  // gives "false", and {"x": 1} loses its space to give {"x":1}.
  const auto values = LocalRemoteConfigService::ParseBody(R"({"text": "plain", "n": 5, "r": {"x": 1}, "on": false})", error);
  ASSERT_TRUE(values) << error;
  EXPECT_EQ(*values, (std::map<std::string, std::string>{{"text", "plain"}, {"n", "5"}, {"r", R"({"x":1})"}, {"on", "false"}}));

  // The third body is well-formed except for bytes that are not UTF-8. The last is valid JSON, but
  // its wrapper adds 9 characters to kMaxBodyBytes of x, so size alone is what refuses it.
  const std::vector<std::pair<std::string, std::string>> refused{
      {"[1, 2]", "not a JSON object"},
      {"not json", "not JSON"},
      {"{\"a\": \"\xff\xfe\"}", "not JSON"},
      {"{\"a\": \"" + std::string(LocalRemoteConfigService::kMaxBodyBytes, 'x') + "\"}", "larger than"},
  };
  for (const auto& [body, expected] : refused) {
    EXPECT_FALSE(LocalRemoteConfigService::ParseBody(body, error)) << body.substr(0, 20);
    EXPECT_THAT(error, HasSubstr(expected)) << body.substr(0, 20);
  }
}

TEST_F(LocalRemoteConfigServiceTest, ActivatedValuesAreServedAndKeptForTheNextRun) {
  int requests = 0;
  {
    LocalRemoteConfigService service("https://config.test/values", [&](const std::string& url, std::stop_token) {
      ++requests;
      EXPECT_EQ(url, "https://config.test/values");
      return Result{200, R"({"free-gacha-delay": 120})", ""};
    });
    service.SetDefaults({{"free-gacha-delay", "300"}, {"Survey", "{}"}});
    EXPECT_EQ(service.GetValue("free-gacha-delay").source, RemoteValueSource::Default);
    EXPECT_EQ(FetchOnce(service).kind, RemoteFetchOutcome::Kind::Completed);
    EXPECT_EQ(service.LastFetchStatus(), RemoteFetchStatus::Success);
    EXPECT_EQ(service.GetValue("free-gacha-delay").text, "300") << "fetched values wait for activation";
    EXPECT_TRUE(service.Activate());
    EXPECT_EQ(service.GetValue("free-gacha-delay").text, "120");
    // The keys of the defaults and the activated values are merged without duplicates and sorted
    // by byte value, which puts the capital S before the small f.
    EXPECT_EQ(service.GetAllKeys(), (std::vector<std::string>{"Survey", "free-gacha-delay"}));
  }
  // With no URL, no request function and no defaults, the only place this instance can get 120
  // from is the file the first one left.
  LocalRemoteConfigService nextRun("", nullptr);
  EXPECT_EQ(nextRun.GetValue("free-gacha-delay").text, "120");
  EXPECT_EQ(nextRun.GetValue("free-gacha-delay").source, RemoteValueSource::Remote);
  EXPECT_EQ(requests, 1);
}

// A maintainer turns a remote value on without a server by writing the kept file; a record may
// stand there as an object, as in a fetched body.
TEST_F(LocalRemoteConfigServiceTest, AHandWrittenActivatedFileIsServedAsABodyWouldBe) {
  const auto file = folder / "platform" / "remote_config" / "activated.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"({"Survey": {"Version": 1, "Url": "https://s.test/"}, "free-gacha-delay": 60, "t": "x"})";
  LocalRemoteConfigService service("", nullptr);
  // Object keys come out sorted, so Url precedes Version although the file has them the other way
  // round.
  EXPECT_EQ(service.GetValue("Survey").text, R"({"Url":"https://s.test/","Version":1})");
  EXPECT_EQ(service.GetValue("Survey").source, RemoteValueSource::Remote);
  EXPECT_EQ(service.GetValue("free-gacha-delay").text, "60");
  EXPECT_EQ(service.GetValue("t").text, "x");
  EXPECT_TRUE(std::filesystem::exists(file)) << "a good file stays";
}

TEST_F(LocalRemoteConfigServiceTest, UnreadableActivatedValuesAreMovedAside) {
  const auto file = folder / "platform" / "remote_config" / "activated.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "{broken";
  LocalRemoteConfigService service("", nullptr);
  // No defaults are set either, so a lookup has nothing to fall back on and reports None.
  EXPECT_EQ(service.GetValue("anything").source, RemoteValueSource::None);
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LocalRemoteConfigServiceTest, EveryWayAFetchFailsEndsItOnceAndKeepsTheOldValues) {
  struct Case {
    const char* fault;
    std::string url;
    Result response;
    RemoteFetchOutcome::Kind kind;
    const char* error;
  };
  // The fault rows pair a fault with a response of 200 and "{}", so the failure has to come from
  // the fault and not from the answer. The cancel row expects an empty error, which HasSubstr
  // matches in any text; that row is decided by its kind.
  const std::vector<Case> cases{
      {"", "", {}, RemoteFetchOutcome::Kind::Faulted, "no remote_config_url is set"},
      {"network", "https://c.test", {200, "{}", ""}, RemoteFetchOutcome::Kind::Faulted, "network down"},
      {"server_error", "https://c.test", {200, "{}", ""}, RemoteFetchOutcome::Kind::Faulted, "the server answered 500"},
      {"bad_body", "https://c.test", {200, "{}", ""}, RemoteFetchOutcome::Kind::Faulted, "not JSON"},
      {"cancel", "https://c.test", {200, "{}", ""}, RemoteFetchOutcome::Kind::Canceled, ""},
      {"", "https://c.test", {0, "", "certificate verify failed"}, RemoteFetchOutcome::Kind::Faulted, "certificate verify failed"},
      {"", "https://c.test", {404, "", ""}, RemoteFetchOutcome::Kind::Faulted, "the server answered 404"},
  };
  for (const auto& c : cases) {
    ServiceFault::SetForTests("remote_config", c.fault);
    LocalRemoteConfigService service(c.url, [&](const std::string&, std::stop_token) { return c.response; });
    const auto outcome = FetchOnce(service);
    EXPECT_EQ(outcome.kind, c.kind) << c.fault << " " << c.error;
    EXPECT_THAT(outcome.error, HasSubstr(c.error)) << c.fault;
    EXPECT_EQ(service.LastFetchStatus(), RemoteFetchStatus::Failure) << c.fault;
    // A failed fetch leaves nothing waiting, so there is nothing to activate.
    EXPECT_FALSE(service.Activate());
  }
}

TEST_F(LocalRemoteConfigServiceTest, ShuttingDownMidFetchStopsTheRequestAndCallsNothing) {
  std::mutex mutex;
  std::condition_variable changed;
  bool requestStarted = false;
  bool called = false;
  {
    LocalRemoteConfigService service("https://c.test", [&](const std::string&, std::stop_token token) {
      std::unique_lock lock(mutex);
      requestStarted = true;
      changed.notify_all();
      // The predicate is constantly false, so only a stop request on the token ends this wait.
      // Waiting also releases the mutex, which lets the test thread see requestStarted.
      std::condition_variable_any().wait(lock, token, [] { return false; });
      return Result{0, "", "cancelled"};
    });
    service.Fetch(std::chrono::seconds(0), [&](RemoteFetchOutcome) { called = true; });
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return requestStarted; });
    // The request must retake the mutex to leave its wait. A Shutdown() that waits for the request
    // would hang if this thread still held the lock.
    lock.unlock();
    service.Shutdown();
  }
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform
