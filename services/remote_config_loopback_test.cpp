/*
 * Runs remote configuration from the HTTP request to the typed read against a local HTTPS server.
 * The fixture writes a default and a schema, then points the settings at the server through
 * environment variables; Launch plays one start-up per call. Game time moves only when the harness
 * is stepped, while the fetch runs in real time on a worker, so Launch chooses which of the two
 * may finish first. Tests alter the body, the silence or the address before launching.
 */
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/player_prefs.h"
#include "engine/settings.h"
#include "engine/test_harness.h"
#include "foundation/fake_logger.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "services/config_defaults.h"
#include "services/remote_config.h"
#include "services/remote_config_http.h"
#include "services/remote_data_fixture.h"

namespace KorvixGames::Firebase {
namespace {

// The game's remote configuration against a real HTTPS server on the loopback address.
class RemoteConfigLoopbackTest : public ::testing::Test {
 protected:
  RemoteConfigLoopbackTest() {
    data.Default("Defaults", R"({"free-gacha-delay": 300})");
    data.Schema("free-gacha-delay",
                R"({"type": "object", "properties": {"free-gacha-delay": {"type": "number"}}, "required": ["free-gacha-delay"]})");
    ConfigDefaults::ResetForTests();
    server->Routes().Get("/values", [this](const httplib::Request&, httplib::Response& response) {
      if (silent) server->Hold();
      response.set_content(body, "application/json");
    });
    // One request a connection, so stopping the server never waits for an idle client.
    server->Routes().set_keep_alive_max_count(1);
    server->Start();
    ::setenv("PLUMVALE_HTTP_CA_FILE", server->CaFile().c_str(), 1);
    ::setenv("PLUMVALE_REMOTE_CONFIG_URL", server->Url("/values").c_str(), 1);
    // Must follow the server's start and the variables above, which carry its address and
    // certificate file into the settings.
    engine::Settings::Reload();
  }
  ~RemoteConfigLoopbackTest() override {
    // Members are destroyed in reverse order, so `body` and `silent` would go before the server
    // whose handler reads them; stopping it here prevents that.
    server.reset();
    ::unsetenv("PLUMVALE_HTTP_CA_FILE");
    ::unsetenv("PLUMVALE_REMOTE_CONFIG_URL");
    engine::Settings::Reload();
    ConfigDefaults::ResetForTests();
  }

  // One launch of the game's remote configuration; returns the value served once it completed.
  float Launch(bool waitForTheFetch) {
    // Cleared so that Logged sees the lines of the latest launch alone.
    logger->lines.clear();
    // With the date present the adapter skips its first-run waits.
    engine::PlayerPrefs::SetString(RemoteConfigFirebase::kCreationDatePreference, "20260101");
    auto client = std::make_shared<platform::HttpClient>();
    RemoteConfig config(logger, MakeRemoteConfigService(client));
    auto initialize = config.Initialize();
    while (!initialize.IsCompleted()) harness.Step();
    initialize.Result();
    if (waitForTheFetch) {
      // Harness time stands still meanwhile, so however long the fetch takes, it ends before the
      // time-out of the game's clock.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // The 60 s of real time keep a stuck fetch from hanging the test; the expectation below then
      // fails instead.
      while (!config.Initialized().IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    } else {
      // Passes the 10 s time-out with half a second to spare.
      harness.StepSeconds(10.5);
    }
    EXPECT_TRUE(config.Initialized().IsCompleted());
    harness.Step();
    return config.GetValue<float>("free-gacha-delay");
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : logger->lines)
      if (line.message == text) return true;
    return false;
  }

  engine::TestHarness harness;
  RemoteDataFolder data{harness.PersistentDataPath()};
  std::shared_ptr<plumtest::FakeLogger> logger = std::make_shared<plumtest::FakeLogger>();
  std::unique_ptr<platform::LoopbackServer> server =
      std::make_unique<platform::LoopbackServer>(platform::LoopbackServer::Scheme::Https);
  // Differs from the default of 300, so the number served tells which source won.
  std::string body = R"({"free-gacha-delay": 120})";
  bool silent = false;
};

// The second launch's fetch fails, yet the values activated by the first still pass validation,
// giving 120 rather than 300.
TEST_F(RemoteConfigLoopbackTest, AValidSetIsServedAndARestartWithTheServerDownServesItAgain) {
  EXPECT_EQ(Launch(true), 120.0f);
  EXPECT_TRUE(Logged("Fetch Completed. Timeout: False."));
  EXPECT_TRUE(Logged("RemoteConfig have passed validation"));

  server.reset();
  EXPECT_EQ(Launch(true), 120.0f);
  EXPECT_TRUE(Logged("Fetch Completed. Timeout: False."));
  EXPECT_TRUE(std::any_of(logger->lines.begin(), logger->lines.end(), [](const plumtest::FakeLogger::Line& line) {
    return line.message.rfind("Fetch encountered an error: ", 0) == 0;
  }));
}

// The text "soon" breaks the schema's number type, so the served value is the default 300.
TEST_F(RemoteConfigLoopbackTest, OneInvalidValueServesEveryDefault) {
  body = R"({"free-gacha-delay": "soon"})";
  EXPECT_EQ(Launch(true), 300.0f);
  EXPECT_TRUE(Logged("RemoteConfig have been rejected, using default only"));
}

TEST_F(RemoteConfigLoopbackTest, ASilentServerIsLeftBehindAfterTenSecondsOfGameTime) {
  silent = true;
  EXPECT_EQ(Launch(false), 300.0f);
  EXPECT_TRUE(Logged("Fetch Completed. Timeout: True."));
  EXPECT_TRUE(Logged("[RemoteConfig] Timeout, move on."));
  // Frees the held handler before the fixture stops the server.
  server->Release();
}

// Dropping the five letters of "https" and prefixing "http" changes the scheme alone. Zero
// requests at the server show that the refusal came before anything was sent.
TEST_F(RemoteConfigLoopbackTest, AnHttpAddressIsRefusedAndTheDefaultsServe) {
  ::setenv("PLUMVALE_REMOTE_CONFIG_URL", ("http" + server->Url("/values").substr(5)).c_str(), 1);
  engine::Settings::Reload();
  EXPECT_EQ(Launch(true), 300.0f);
  EXPECT_EQ(server->Requests(), 0);
}

}  // namespace
}  // namespace KorvixGames::Firebase
