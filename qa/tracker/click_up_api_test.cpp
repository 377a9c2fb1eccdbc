/*
 * Runs the tracker client against a loopback HTTPS server and checks both sides: what the server
 * received and how the caller's task ended. The fixture starts a recording server and a plain HTTP
 * one for each test, names the test certificate in the environment and builds a ClickUpAPI from
 * the server's origin. Tests choose special answers through the fixture's fields before sending,
 * then pump the main scheduler until the task completes. The tests at the end check record parsing
 * and writing and the team lookup without a server.
 */
#include "qa/tracker/click_up_api.h"

#include <stdlib.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log_capture.h"
#include "engine/scheduler.h"
#include "engine/scheduler_fixture.h"
#include "platform/http/loopback_server.h"

namespace QATools {
namespace {

using namespace std::chrono_literals;

// Only a hang guard: every outcome is decided by the server, never by how long it takes.
constexpr auto kHangGuard = 60s;
const std::string kToken = "pk_1234567_ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// One request as the server received it. target keeps the escapes and the query, while the handler
// picks its answer by req.path, which has no query.
struct Seen {
  std::string method, target, authorization, contentType, body;
};

// Results arrive through the main scheduler, so the test thread must step it itself. ASSERT_TRUE
// leaves only this function: after a hang the caller still goes on.
template <typename T>
void Pump(const engine::Task<T>& task) {
  const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
    engine::Scheduler::Main().RunFramePhase();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(task.IsCompleted());
}

template <typename T>
std::string ErrorOf(const engine::Task<T>& task) {
  Pump(task);
  if (!task.Exception()) return {};
  try {
    std::rethrow_exception(task.Exception());
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Gives operations with different record types one task type, so that a table can hold them. The
// record is dropped, but a failure still passes through the co_await to the outer task.
template <typename T>
engine::Task<void> Discard(engine::Task<T> task) {
  co_await std::move(task);
}

// On failure the test is marked and an empty record returned, so Result is not asked of a failed
// task and later checks still run.
template <typename T>
T ResultOf(const engine::Task<T>& task) {
  Pump(task);
  if (task.Exception()) ADD_FAILURE() << ErrorOf(task);
  return task.Exception() ? T{} : task.Result();
}

class ClickUpApiTest : public plumtest::SchedulerFixture {
 protected:
  // Both settings hold for the whole process: a write to a connection the other side has closed
  // must give an error and not end the process by SIGPIPE, and a proxy from the environment must
  // not take the loopback traffic.
  static void SetUpTestSuite() {
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }

  void SetUp() override {
    plumtest::SchedulerFixture::SetUp();
    // Runs on the server's threads. Only the records are locked; answers_, unauthorized_ and
    // redirect_ are read without the mutex, so a test must set them before its first request.
    const auto record = [this](const httplib::Request& req, httplib::Response& res) {
      {
        const std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.target, req.get_header_value("Authorization"),
                         req.get_header_value("Content-Type"), req.body});
        for (const auto& [name, file] : req.files) parts_[name] = file;
      }
      // Stays in Hold so that no answer comes by itself; the time-out and stop tests end such a
      // request from the client's side.
      if (req.path == "/api/v2/held") {
        server_.Hold();
        res.set_content("{}", "application/json");
        return;
      }
      if (req.path == "/api/v2/team" && unauthorized_) {
        res.status = 401;
        res.set_content(R"({"err":"Token invalid","ECODE":"OAUTH_025"})", "application/json");
        return;
      }
      // A client that followed this would come back to the same handler and leave a second entry
      // in seen_.
      if (req.path == "/api/v2/team" && redirect_) {
        res.set_redirect(server_.Url("/api/v2/elsewhere"));
        return;
      }
      if (req.path == "/api/v2/huge") {
        res.set_content(std::string(CustomNetworking::kMaxAnswerBytes + 1, ' '), "application/json");
        return;
      }
      const auto answer = answers_.find(req.path);
      // An empty object is enough for the operations to succeed, so a test supplies an answer only
      // where it reads the record.
      res.set_content(answer == answers_.end() ? "{}" : answer->second, "application/json");
    };
    server_.Routes().Get(R"(/.*)", record);
    server_.Routes().Post(R"(/.*)", record);
    server_.Start();
    plain_.Routes().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/plain"); });
    plain_.Start();
    ::setenv("PLUMVALE_HTTP_CA_FILE", server_.CaFile().c_str(), 1);
    // Made after the certificate file is named in the environment, so the variable is in place
    // whenever the client looks for it.
    http_ = std::make_shared<platform::HttpClient>();
  }

  void TearDown() override {
    // Held handlers are let go first; then the client is shut down, before the base fixture takes
    // the scheduler down.
    server_.Release();
    http_->Shutdown();
    ::unsetenv("PLUMVALE_HTTP_CA_FILE");
    plumtest::SchedulerFixture::TearDown();
  }

  TaskTrackerSettings Settings(const std::string& origin) const {
    TaskTrackerSettings settings;
    settings.host = origin.substr(origin.find("://") + 3);
    settings.token = kToken;
    return settings;
  }
  ClickUpAPI Api() { return ClickUpAPI(http_, Settings(server_.Origin())); }

  std::vector<Seen> SeenRequests() {
    const std::lock_guard lock(mutex_);
    return seen_;
  }

  platform::LoopbackServer server_{platform::LoopbackServer::Scheme::Https};
  platform::LoopbackServer plain_{platform::LoopbackServer::Scheme::Http};
  std::shared_ptr<platform::HttpClient> http_;
  std::map<std::string, std::string> answers_;
  bool unauthorized_ = false;
  bool redirect_ = false;
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::map<std::string, httplib::MultipartFormData> parts_;
};

TEST_F(ClickUpApiTest, EachOperationSendsItsMethodPathQueryHeadersAndBody) {
  struct Case {
    std::string operation;
    std::function<engine::Task<void>(ClickUpAPI&)> start;
    Seen expected;
  };
  TaskParams params;
  params.name = "Crash on start";
  params.markdown_description = "**steps**";
  params.tags = std::vector<std::string>{"bug", "android"};
  params.status = "Open";
  params.priority = 2;
  // Some ids are chosen for their escapes: in "a b/c" the space becomes %20 and the slash %2F, so
  // the id stays one path segment, while the tilde of "9~x" is sent as it is.
  const std::vector<Case> cases = {
      {"teams", [&](ClickUpAPI& api) { return Discard(api.GetAuthorizedTeams()); }, {"GET", "/api/v2/team", kToken, "application/json", ""}},
      {"spaces of team 123", [&](ClickUpAPI& api) { return Discard(api.GetSpaces("123")); },
       {"GET", "/api/v2/team/123/space?archived=false", kToken, "application/json", ""}},
      {"folders, id escaped", [&](ClickUpAPI& api) { return Discard(api.GetFolders("a b/c")); },
       {"GET", "/api/v2/space/a%20b%2Fc/folder?archived=false", kToken, "application/json", ""}},
      {"lists outside folders", [&](ClickUpAPI& api) { return Discard(api.GetFolderlessLists("9~x")); },
       {"GET", "/api/v2/space/9~x/list?archived=false", kToken, "application/json", ""}},
      {"lists of a folder", [&](ClickUpAPI& api) { return Discard(api.GetLists("f?1&2")); },
       {"GET", "/api/v2/folder/f%3F1%262/list?archived=false", kToken, "application/json", ""}},
      {"new task", [&](ClickUpAPI& api) { return Discard(api.CreateTask("55", params)); },
       {"POST", "/api/v2/list/55/task?archived=false", kToken, "application/json",
        R"({"name":"Crash on start","description":null,"markdown_description":"**steps**",)"
        R"("tags":["bug","android"],"status":"Open","priority":2})"}},
  };
  auto api = Api();
  for (const auto& test : cases) {
    {
      const std::lock_guard lock(mutex_);
      seen_.clear();
    }
    EXPECT_EQ(ErrorOf(test.start(api)), "") << test.operation;
    const auto seen = SeenRequests();
    ASSERT_EQ(seen.size(), 1u) << test.operation;
    EXPECT_EQ(seen[0].method, test.expected.method) << test.operation;
    EXPECT_EQ(seen[0].target, test.expected.target) << test.operation;
    EXPECT_EQ(seen[0].authorization, test.expected.authorization) << test.operation;
    EXPECT_EQ(seen[0].contentType, test.expected.contentType) << test.operation;
    EXPECT_EQ(seen[0].body, test.expected.body) << test.operation;
  }
}

TEST_F(ClickUpApiTest, AnAttachmentIsAMultipartFormWithACleanNameAndANewBoundaryEachTime) {
  answers_["/api/v2/task/t1/attachment"] = R"({"id":"att","date":"1700000000000","title":"shot.png"})";
  auto api = Api();
  // The length is given because the bytes hold zeros, at which a plain C string would end. The
  // closing hyphens resemble the start of a delimiter and must come back as content.
  const std::string png("\x89PNG\r\n\x1a\n\0\0--", 12);
  const auto info = ResultOf(api.AttachFileToTask("t1", "../etc/shot \"x\".png", png));
  EXPECT_EQ(info.id, "att");
  EXPECT_EQ(info.date, 1700000000000);
  ASSERT_EQ(parts_.count("attachment"), 1u);
  EXPECT_EQ(parts_["attachment"].filename, ".._etc_shot__x_.png");
  EXPECT_EQ(parts_["attachment"].content_type, "image/png");
  EXPECT_EQ(parts_["attachment"].content, png);
  EXPECT_EQ(parts_["filename"].content, ".._etc_shot__x_.png");

  // The handler overwrites parts by name and removes none, so the old ones must go. seen_ is kept,
  // as the boundaries of both requests are compared below.
  parts_.clear();
  (void)ResultOf(api.AttachFileToTask("t1", "log.txt", "text"));
  EXPECT_EQ(parts_["attachment"].content_type, "application/octet-stream");
  const auto seen = SeenRequests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "/api/v2/task/t1/attachment");
  ASSERT_EQ(seen[0].contentType.rfind("multipart/form-data; boundary=", 0), 0u) << seen[0].contentType;
  const std::string first = seen[0].contentType.substr(30), second = seen[1].contentType.substr(30);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_NE(first, second);
}

TEST_F(ClickUpApiTest, ABoundaryFoundInsideTheFileIsDrawnAgain) {
  const std::string inFile(32, 'A'), fresh(32, 'B');
  // The first draw clashes with the file's content, the second does not. at() throws on a third
  // draw, so a loop that went on would fail the test and not hang.
  std::vector<std::string> draws{inFile, fresh};
  std::size_t next = 0;
  const auto [boundary, body] =
      ClickUpAPI::AttachmentBody("shot.png", "xx" + inFile + "yy", [&] { return draws.at(next++); });
  EXPECT_EQ(boundary, fresh);
  EXPECT_EQ(next, 2u);
  EXPECT_EQ(body.rfind("--" + fresh + "\r\n", 0), 0u);
  EXPECT_EQ(ClickUpAPI::RandomBoundary().size(), 32u);
}

TEST_F(ClickUpApiTest, AFileNameIsCutToSafeCharacters) {
  // The line break becomes two underscores, so a name cannot start a new header line. The accented
  // letter is two bytes and also gives two; 150 letters are cut to 100.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"screenshot.png", "screenshot.png"},
      {"a b\r\nX-Evil: 1", "a_b__X-Evil__1"},
      {"", "attachment"},
      {std::string(150, 'z'), std::string(100, 'z')},
      {"caf\xc3\xa9.png", "caf__.png"},
  };
  for (const auto& [name, clean] : cases) EXPECT_EQ(ClickUpAPI::CleanFileName(name), clean) << name;
}

TEST_F(ClickUpApiTest, AnErrorStatusFailsWithTheUrlAndTheAnswer) {
  unauthorized_ = true;
  auto api = Api();
  engine::LogCapture log;
  const std::string error = ErrorOf(api.GetAuthorizedTeams());
  EXPECT_EQ(error, "[CustomNetworking] Error (code 401) in Request '" + server_.Url("/api/v2/team") +
                       "': HTTP status 401\nErrorResponse: {\"err\":\"Token invalid\",\"ECODE\":\"OAUTH_025\"}");
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(kToken), std::string::npos) << entry.message;
}

TEST_F(ClickUpApiTest, ARedirectIsNotFollowed) {
  redirect_ = true;
  auto api = Api();
  EXPECT_NE(ErrorOf(api.GetAuthorizedTeams()).find("(code 302)"), std::string::npos);
  EXPECT_EQ(SeenRequests().size(), 1u);
}

TEST_F(ClickUpApiTest, ATimeOutFailsWithCodeZero) {
  auto api = Api();
  // The 300 ms for the whole request run out first, as connecting alone may take 10 s. Without an
  // answer the code is 0.
  api.Network().SetTimeouts(10s, 300ms);
  auto held = api.Network().Request<Teams>(platform::HttpMethod::Get, "/held", std::nullopt, std::nullopt, {},
                                           std::nullopt, {});
  const std::string error = ErrorOf(held);
  EXPECT_EQ(error.rfind("[CustomNetworking] Error (code 0) in Request '" + server_.Url("/api/v2/held") + "': ", 0), 0u)
      << error;
}

TEST_F(ClickUpApiTest, AnAnswerOverTheCapFails) {
  auto api = Api();
  auto huge = api.Network().Request<Teams>(platform::HttpMethod::Get, "/huge", std::nullopt, std::nullopt, {},
                                           std::nullopt, {});
  // The code is 0 although the server sent a success status: an answer that passes the cap does
  // not keep its status.
  EXPECT_EQ(ErrorOf(huge).rfind("[CustomNetworking] Error (code 0)", 0), 0u);
}

TEST_F(ClickUpApiTest, APlainHttpServerIsNeverSpokenTo) {
  // The URL is https whatever the origin was, so the TLS handshake fails against this server and
  // no request reaches its handler.
  ClickUpAPI api(http_, Settings(plain_.Origin()));
  EXPECT_NE(ErrorOf(api.GetAuthorizedTeams()).find("(code 0)"), std::string::npos);
  EXPECT_EQ(plain_.Requests(), 0);
}

TEST_F(ClickUpApiTest, AStopRequestCancelsTheRequestInFlight) {
  auto api = Api();
  std::stop_source stop;
  auto held = api.Network().Request<Teams>(platform::HttpMethod::Get, "/held", std::nullopt, std::nullopt, {},
                                           std::nullopt, stop.get_token());
  // Waits until the request has reached the server; an earlier stop would test a request not yet
  // in flight.
  ASSERT_TRUE(server_.WaitUntilHeld(1));
  stop.request_stop();
  Pump(held);
  EXPECT_TRUE(held.IsCanceled());
}

TEST_F(ClickUpApiTest, NothingIsSentWithoutUsableSettingsOrAPathValue) {
  struct Case {
    std::string host, token, error;
  };
  const std::string host = Settings(server_.Origin()).host;
  const std::vector<Case> cases = {
      {host, "", "The setting 'task_tracker_token' is not set"},
      {"", kToken, "The setting 'task_tracker_host' is not set"},
      {host, kToken + "\r\nX-Evil: 1", "The setting 'task_tracker_token' holds a control character"},
      {host + "\n", kToken, "The setting 'task_tracker_host' holds a control character"},
      {"https://" + host, kToken, "The setting 'task_tracker_host' must be a host name"},
      {host + "/api", kToken, "The setting 'task_tracker_host' must be a host name"},
      {"user@" + host, kToken, "The setting 'task_tracker_host' must be a host name"},
  };
  for (const auto& test : cases) {
    TaskTrackerSettings settings;
    settings.host = test.host;
    settings.token = test.token;
    ClickUpAPI api(http_, settings);
    const std::string error = ErrorOf(api.GetAuthorizedTeams());
    EXPECT_EQ(error.rfind(test.error, 0), 0u) << error;
    EXPECT_EQ(error.find(kToken), std::string::npos);
  }
  auto api = Api();
  // These settings are usable, so the refusal comes from BuildPath: an empty id would leave
  // "/team//space".
  EXPECT_EQ(ErrorOf(api.GetSpaces("")), "[CustomNetworking] the path '/team/{teamId}/space' needs a value for 'teamId'");
  EXPECT_NE(ErrorOf(api.Network().Request<Teams>(platform::HttpMethod::Get, "/x/{missing}", ParamList{}, std::nullopt,
                                                 {}, std::nullopt, {})),
            "");
  // Covers every call above, as the server is new for each test.
  EXPECT_EQ(server_.Requests(), 0);
}

TEST(TaskTrackerRecordsTest, AnswersReadNullAsTheDefaultNumbersInTextAsNumbersAndFailOnOtherTypes) {
  // A null name, numbers given as text and an unknown member must all be read without an error.
  const auto teams = JsonRecordReader::Parse<Teams>(nlohmann::json::parse(R"({"teams":[{"id":"1","name":null,
      "avatar":{"any":1},"members":[{"user":{"id":"u","role":"3"}}],"roles":[{"id":2,"custom":null,"inherited_role":"4"}],
      "unknown":[1,2]}]})"));
  ASSERT_EQ(teams.teams.size(), 1u);
  EXPECT_EQ(teams.teams[0].name, "");
  EXPECT_EQ(teams.teams[0].avatar["any"], 1);
  EXPECT_EQ(teams.teams[0].members.at(0).user.role, 3);
  EXPECT_EQ(teams.teams[0].roles.at(0).inherited_role, 4);
  EXPECT_FALSE(teams.teams[0].roles.at(0).custom);

  // Each message names the record and the member, then the type found or the text itself; a wrong
  // outermost value has no member to name.
  const std::vector<std::pair<std::string, std::string>> failures = {
      {R"({"teams":[{"name":5}]})", "Team.name: expected a string, got number"},
      {R"({"teams":[{"members":[{"user":{"role":"three"}}]}]})", "TeamUser.role: expected a whole number, got the text \"three\""},
      {R"({"teams":{}})", "Teams.teams: expected an array, got object"},
      {R"({"teams":[{"roles":[{"custom":"yes"}]}]})", "TeamRole.custom: expected true or false, got the text \"yes\""},
      {R"([1])", "Teams: expected an object, got array"},
  };
  for (const auto& [json, error] : failures) {
    try {
      (void)JsonRecordReader::Parse<Teams>(nlohmann::json::parse(json));
      ADD_FAILURE() << json;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), error);
    }
  }
}

TEST(TaskTrackerRecordsTest, TaskParamsWriteSixMembersInOrderWithNullForNone) {
  TaskParams params;
  params.name = "Only a name";
  // Compared as text and not as parsed JSON, so that the order of the members counts too.
  EXPECT_EQ(params.ToJson(),
            R"({"name":"Only a name","description":null,"markdown_description":null,"tags":null,"status":null,"priority":null})");
}

TEST(TaskTrackerRecordsTest, ATeamIsFoundByNameOrNamedInTheError) {
  Teams teams;
  teams.teams.push_back(Team{});
  teams.teams[0].name = "Korvix Games";
  teams.teams[0].id = "123";
  EXPECT_EQ(ClickUpAPI::FindTeam(teams, "Korvix Games").id, "123");
  try {
    (void)ClickUpAPI::FindTeam(teams, "Other");
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "no team named 'Other'");
  }
}

}  // namespace
}  // namespace QATools
