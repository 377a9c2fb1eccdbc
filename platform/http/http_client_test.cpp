/*
 * Runs real HttpClient instances against loopback servers in the same process and checks the
 * outcome each request ends with. The fixture starts an https server and a plain one, and names
 * the https server's certificate in an environment variable that a client reads when it is made,
 * so trust must be set before the client is constructed. Fetch turns the callback form into a
 * blocking call through a promise, while FetchAndNote and PumpUntilDone drive the task form by
 * running the main scheduler by hand. The servers count requests, which shows that a refused one
 * never arrived, and can hold a request open for time-outs and cancellation.
 */
#include "platform/http/http_client.h"

#include <csignal>
#include <cstdlib>
#include <future>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/log_capture.h"
#include "engine/scheduler.h"
#include "engine/scheduler_fixture.h"
#include "platform/http/loopback_server.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Only a hang guard: every outcome below is decided by the server, never by how long it takes.
constexpr auto kHangGuard = 60s;

// The explicit length of 16 keeps the three zero bytes; built from the pointer alone, the string
// would end at the first of them, after eight bytes.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Sends on `client` and waits for the worker's callback.
HttpResponse Fetch(HttpClient& client, HttpRequest request, std::stop_token token = {}) {
  // Shared with the callback because std::function needs a copyable target and a promise can only
  // be moved. It also keeps the promise alive if the wait below gives up and the callback runs
  // later.
  auto done = std::make_shared<std::promise<HttpResponse>>();
  auto outcome = done->get_future();
  client.Send(std::move(request), [done](HttpResponse response) { done->set_value(std::move(response)); }, token);
  // On a hang the test is marked as failed but goes on with a default response: status 0 and
  // HttpError::None, so Answered() is true for it.
  if (outcome.wait_for(kHangGuard) != std::future_status::ready) {
    ADD_FAILURE() << "no outcome";
    return {};
  }
  return outcome.get();
}

// Leaves all but the URL at the defaults: method Get, redirects followed, 30 s in total and a cap
// of 256 KiB.
HttpRequest Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

// The plain server stands for the place a request must not reach. Tests make their own clients, so
// that they can change the CA setting first.
class HttpClientTest : public plumtest::SchedulerFixture {
 protected:
  // Runs once for each suite built on this fixture. Writing to a closed socket raises SIGPIPE,
  // whose default action ends the process; ignored, the write fails with an error instead.
  // NO_PROXY keeps libcurl from sending loopback requests through a proxy named in the
  // environment.
  static void SetUpTestSuite() {
    // The test servers write to clients that hung up on purpose.
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
  }

  // Routes are registered before each server starts, so the handler tables do not change while
  // requests are being served.
  void SetUp() override {
    plumtest::SchedulerFixture::SetUp();
    auto& routes = server_.Routes();
    routes.Get("/json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"ok":true})", "application/json");
    });
    routes.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    // Exactly 262144 bytes, the longest body a request with the default cap accepts.
    routes.Get("/at-cap", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kDefaultMaxBodyBytes, 'x'), "text/plain");
    });
    // One byte more, 262145. The length is declared in the headers, so the client can refuse
    // before it reads any of the body.
    routes.Get("/over-cap", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kDefaultMaxBodyBytes + 1, 'x'), "text/plain");
    });
    // No length and no end: only a client that stops at the cap ever finishes.
    routes.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        // Sixteen chunks of 16 KiB fill the 256 KiB cap and the seventeenth goes over it. The
        // write fails once the client has hung up, which ends the response.
        const std::string chunk(16 * 1024, 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    routes.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      server_.Hold();
      res.set_content("late", "text/plain");
    });
    // The redirect's status is 302 by default, which ARedirectCanBeTakenAsTheAnswer relies on.
    routes.Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(server_.Url("/json"));
    });
    // The query carries a marker that SecretsNeverReachTheLog looks for: this URL comes to the
    // client from the server, not from its caller.
    routes.Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(plain_.Url("/json?token=REDIRECTSECRET"));
    });
    // Joins method, content type, X-Plum and body with bars, so that one comparison covers all
    // that was sent, as in "PUT|application/json|7|jjj".
    const auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                          req.get_header_value("X-Plum") + "|" + req.body,
                      "text/plain");
    };
    routes.Post("/echo", echo);
    routes.Put("/echo", echo);
    routes.Patch("/echo", echo);
    routes.Delete("/echo", echo);
    // The parts are kept in a map ordered by name, so `seen` lists them alphabetically and not in
    // the order sent. Content equal to kPng is written as "png", which keeps the expected text
    // readable and still proves that the bytes came through whole.
    routes.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
      std::string seen;
      for (const auto& [key, part] : req.files)
        seen += key + "=" + part.filename + ";" + part.content_type + ";" + std::to_string(part.content.size()) + ";" +
                (part.content == kPng ? "png" : part.content) + "\n";
      res.set_content(seen, "text/plain");
    });
    // Handlers run on the server's threads, so the header is stored under the mutex that
    // Authorization() takes on the test thread.
    routes.Get(R"(/private/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      const std::lock_guard lock(mutex_);
      authorization_ = req.get_header_value("Authorization");
      res.set_content("ok", "text/plain");
    });
    server_.Start();
    // Answers every GET path with 200, so a redirect that was wrongly followed here would look
    // like a success.
    plain_.Routes().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("plain", "text/plain");
    });
    plain_.Start();
    TrustCa(server_.CaFile());
  }

  // Unset so that later tests in the process do not inherit a path to this test's certificate.
  void TearDown() override {
    ::unsetenv("PLUMVALE_HTTP_CA_FILE");
    plumtest::SchedulerFixture::TearDown();
  }

  // The setting the game reads; clients read it when they are made.
  static void TrustCa(const std::string& file) { ::setenv("PLUMVALE_HTTP_CA_FILE", file.c_str(), 1); }
  // Leaves clients made afterwards with the system store; those already made keep what they read.
  static void TrustNoCa() { ::unsetenv("PLUMVALE_HTTP_CA_FILE"); }

  // Returns a copy made under the lock, so the caller can compare it while a handler stores a new
  // one.
  std::string Authorization() {
    const std::lock_guard lock(mutex_);
    return authorization_;
  }

  LoopbackServer server_{LoopbackServer::Scheme::Https};
  LoopbackServer plain_{LoopbackServer::Scheme::Http};
  std::mutex mutex_;
  // From the latest /private/ request; empty when that request had no such header.
  std::string authorization_;
};

// One request and how it must end. `status` is 0 wherever `error` is not None, as a failure
// carries no status. An empty `body` means that the body is not compared.
struct OutcomeCase {
  const char* name;
  std::string path;
  std::chrono::milliseconds totalTimeout;
  HttpError error;
  int status;
  std::string body;
};

// googletest finds this by argument-dependent lookup when it shows a parameter; its default would
// dump the struct's bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

// Each case is a test of its own, with new servers and a new client.
class HttpOutcomeTest : public HttpClientTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(HttpOutcomeTest, EndsAsTheServerDecides) {
  const auto& c = GetParam();
  HttpClient client;
  auto request = Get(server_.Url(c.path));
  request.totalTimeout = c.totalTimeout;
  const HttpResponse response = Fetch(client, request);
  // Compares names and not enum values, so that a mismatch prints words such as "timeout".
  EXPECT_EQ(HttpErrorName(response.error), HttpErrorName(c.error)) << response.errorMessage;
  EXPECT_EQ(response.status, c.status);
  if (!c.body.empty()) {
    EXPECT_EQ(response.body, c.body);
  }
  // For /endless, up to 256 KiB had been read when the transfer stopped; none of it may come back
  // with the error.
  if (c.error == HttpError::TooLarge) {
    EXPECT_NE(response.errorMessage.find("response too large"), std::string::npos) << response.errorMessage;
    EXPECT_TRUE(response.body.empty());
  }
}

// The last argument names each test after its case, as in
// Cases/HttpOutcomeTest.EndsAsTheServerDecides/Json. googletest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpOutcomeTest,
    ::testing::Values(OutcomeCase{"Json", "/json", kDefaultTotalTimeout, HttpError::None, 200, R"({"ok":true})"},
                      OutcomeCase{"ServerErrorIsAnAnswer", "/fail", kDefaultTotalTimeout, HttpError::None, 500, "boom"},
                      OutcomeCase{"BodyAtTheCap", "/at-cap", kDefaultTotalTimeout, HttpError::None, 200,
                                  std::string(kDefaultMaxBodyBytes, 'x')},
                      OutcomeCase{"DeclaredOverTheCap", "/over-cap", kDefaultTotalTimeout, HttpError::TooLarge, 0, ""},
                      // Were it read to the end, this would end as a timeout instead.
                      OutcomeCase{"EndlessBodyStopsAtTheCap", "/endless", kDefaultTotalTimeout, HttpError::TooLarge, 0, ""},
                      // The handler answers only when the test ends, so the time-out always comes first.
                      OutcomeCase{"SlowerThanTheTimeout", "/held", 200ms, HttpError::Timeout, 0, ""},
                      OutcomeCase{"RedirectWithinHttps", "/to-https", kDefaultTotalTimeout, HttpError::None, 200,
                                  R"({"ok":true})"},
                      OutcomeCase{"RedirectToHttp", "/to-http", kDefaultTotalTimeout, HttpError::RefusedScheme, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Response names are stored in lower case, so asking for "Content-Type" also tests that the lookup
// ignores case.
TEST_F(HttpClientTest, AnswerCarriesItsHeaders) {
  HttpClient client;
  const HttpResponse response = Fetch(client, Get(server_.Url("/json")));
  ASSERT_TRUE(response.Answered()) << response.errorMessage;
  EXPECT_EQ(response.Header("Content-Type"), "application/json");
  // The body {"ok":true} is 11 bytes long.
  EXPECT_EQ(response.Header("content-length"), "11");
  EXPECT_EQ(response.Header("x-missing"), std::nullopt);
}

// The outcome table checks the error alone; the plain server's count shows that the redirect was
// refused before a request went out, not after its answer came.
TEST_F(HttpClientTest, ARedirectToHttpNeverReachesThePlainServer) {
  HttpClient client;
  EXPECT_EQ(Fetch(client, Get(server_.Url("/to-http"))).error, HttpError::RefusedScheme);
  EXPECT_EQ(plain_.Requests(), 0);
}

// With redirects off, the 302 and its Location are the result. The last fetch sends the same URL
// on the same client with the defaults, to show that the choice belongs to one request and does
// not stick to the client.
TEST_F(HttpClientTest, ARedirectCanBeTakenAsTheAnswer) {
  HttpClient client;
  HttpRequest request = Get(server_.Url("/to-https"));
  request.followRedirects = false;
  const HttpResponse response = Fetch(client, request);
  ASSERT_TRUE(response.Answered()) << response.errorMessage;
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.Header("Location"), server_.Url("/json"));
  EXPECT_EQ(Fetch(client, Get(server_.Url("/to-https"))).status, 200);
}

TEST_F(HttpClientTest, OnlyHttpsUrlsAreSent) {
  HttpClient client;
  const std::string hostAndPort = plain_.Origin().substr(std::string("http://").size());
  // Plain http in either case, ftp, no scheme at all, a local file and an empty URL must end
  // alike. The first four name a port that is listening, so the zero count below is not owed to a
  // dead address.
  for (const std::string& url : {plain_.Url("/json"), "HTTP://" + hostAndPort + "/json", "ftp://" + hostAndPort + "/",
                                 hostAndPort + "/json", std::string("file:///etc/hostname"), std::string("")}) {
    const HttpResponse response = Fetch(client, Get(url));
    EXPECT_EQ(response.error, HttpError::RefusedScheme) << url;
    EXPECT_NE(response.errorMessage.find("refused"), std::string::npos) << response.errorMessage;
  }
  EXPECT_EQ(plain_.Requests(), 0) << "refused before connecting";
  // The scheme is not case-sensitive.
  const std::string https = server_.Origin().substr(std::string("https").size());
  EXPECT_EQ(Fetch(client, Get("HTTPS" + https + "/json")).status, 200);
}

// Each of the four requests breaks one rule of HttpTransfer::CheckRequest: a GET with a body, a
// line break in a header value, a body beside form parts, and a time-out of zero.
TEST_F(HttpClientTest, BadRequestsAreRefusedBeforeConnecting) {
  HttpClient client;
  auto getWithBody = Get(server_.Url("/json"));
  getWithBody.body = "{}";
  auto injected = Get(server_.Url("/json"));
  // Sent as it stands, the line break would end X-Plum and start a second header, X-Other.
  injected.headers = {{"X-Plum", "a\r\nX-Other: b"}};
  auto bodyAndParts = Get(server_.Url("/echo"));
  bodyAndParts.method = HttpMethod::Post;
  bodyAndParts.body = "{}";
  bodyAndParts.parts = {{"a", "", "", "b"}};
  auto unlimited = Get(server_.Url("/json"));
  unlimited.totalTimeout = 0ms;
  for (const auto& request : {getWithBody, injected, bodyAndParts, unlimited}) {
    const HttpResponse response = Fetch(client, request);
    EXPECT_EQ(response.error, HttpError::Other);
    EXPECT_NE(response.errorMessage.find("refused"), std::string::npos) << response.errorMessage;
  }
  EXPECT_EQ(server_.Requests(), 0);
}

// The echo shows that each method arrived under its own name, with both headers and all 4000 bytes
// of the body.
TEST_F(HttpClientTest, BodiesAndHeadersAreSentForEveryMethodWithABody) {
  HttpClient client;
  for (const HttpMethod method : {HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch, HttpMethod::Delete}) {
    HttpRequest request = Get(server_.Url("/echo"));
    request.method = method;
    request.headers = {{"Content-Type", "application/json"}, {"X-Plum", "7"}};
    request.body = std::string(4000, 'j');  // past the size at which a client may ask to continue
    const HttpResponse response = Fetch(client, request);
    ASSERT_EQ(response.status, 200) << response.errorMessage;
    EXPECT_EQ(response.body, std::string(HttpMethodName(method)) + "|application/json|7|" + request.body);
  }
}

TEST_F(HttpClientTest, UploadsMultipartFormParts) {
  HttpClient client;
  HttpRequest request = Get(server_.Url("/upload"));
  request.method = HttpMethod::Post;
  // The title has neither file name nor type, so it goes as a plain field of 14 bytes. kPng holds
  // zero bytes: sent as a C string it would arrive as 8 bytes, not 16.
  request.parts = {{"title", "", "", "Crash on start"}, {"screenshot", "shot.png", "image/png", kPng}};
  const HttpResponse response = Fetch(client, request);
  ASSERT_EQ(response.status, 200) << response.errorMessage;
  EXPECT_EQ(response.body,
            "screenshot=shot.png;image/png;16;png\n"
            "title=;;14;Crash on start\n");
}

TEST_F(HttpClientTest, ConnectionRefusedIsAConnectFailure) {
  // Bound but not listening: connections are refused, and no one else can take the port.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  // The zeroed port asks the system for a free one; getsockname below tells which it gave.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
  HttpClient client;
  // The socket is closed after the fetch and not before, so the port stays taken while it is being
  // tried. The port is in network byte order, hence ntohs.
  const HttpResponse response = Fetch(client, Get("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"));
  ::close(socket);
  EXPECT_EQ(response.error, HttpError::ConnectFailed) << response.errorMessage;
}

// Verification fails in two ways: a certificate the store does not know, and a trusted one that
// names another host. Each block makes its own client, because the CA file is read at
// construction.
TEST_F(HttpClientTest, UntrustedCertificatesFail) {
  {
    TrustNoCa();  // the system store knows nothing of this test's certificate
    HttpClient client;
    const HttpResponse response = Fetch(client, Get(server_.Url("/json")));
    EXPECT_EQ(response.error, HttpError::Tls) << response.errorMessage;
  }
  {
    // Trusted, but issued for another name than the one asked for.
    LoopbackServer elsewhere(LoopbackServer::Scheme::Https, "DNS:elsewhere.invalid");
    elsewhere.Start();
    TrustCa(elsewhere.CaFile());
    HttpClient client;
    const HttpResponse response = Fetch(client, Get(elsewhere.Url("/")));
    EXPECT_EQ(response.error, HttpError::Tls) << response.errorMessage;
    // The handshake fails before any HTTP is sent, so there is no request to count.
    EXPECT_EQ(elsewhere.Requests(), 0);
  }
  EXPECT_EQ(server_.Requests(), 0);
}

TEST_F(HttpClientTest, AStopRequestCancelsARequestInFlight) {
  HttpClient client;
  std::stop_source stop;
  // Send is used directly here, since Fetch would block before the stop could be requested.
  auto done = std::make_shared<std::promise<HttpResponse>>();
  auto outcome = done->get_future();
  client.Send(Get(server_.Url("/held")), [done](HttpResponse response) { done->set_value(std::move(response)); },
              stop.get_token());
  // Without this wait the stop might come before the request was sent, and a cancel in flight
  // would go untested.
  ASSERT_TRUE(server_.WaitUntilHeld(1));
  stop.request_stop();
  ASSERT_EQ(outcome.wait_for(kHangGuard), std::future_status::ready);
  const HttpResponse response = outcome.get();
  EXPECT_EQ(response.error, HttpError::Cancelled);
  EXPECT_EQ(response.errorMessage, "cancelled");

  // This token is stopped before Send is even called. The one request counted below is the held
  // one from above.
  std::stop_source already;
  already.request_stop();
  EXPECT_EQ(Fetch(client, Get(server_.Url("/json")), already.get_token()).error, HttpError::Cancelled);
  EXPECT_EQ(server_.Requests(), 1) << "a request stopped before it started is never sent";
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsEverythingBeforeItReturns) {
  // Shared with the callbacks, so that one running too late would write to live memory and be
  // noted in `lateCall`, not touch a dead stack frame.
  struct Outcomes {
    std::mutex mutex;
    std::vector<HttpError> errors;
    bool lateCall = false;
    // Set once the destructor has returned; a callback that reads true came too late.
    std::atomic<bool> clientGone{false};
  };
  auto outcomes = std::make_shared<Outcomes>();
  const auto record = [outcomes](HttpResponse response) {
    const std::lock_guard lock(outcomes->mutex);
    outcomes->errors.push_back(response.error);
    outcomes->lateCall = outcomes->lateCall || outcomes->clientGone.load();
  };
  {
    HttpClient client;
    client.Send(Get(server_.Url("/held")), record);
    client.Send(Get(server_.Url("/held")), record);
    ASSERT_TRUE(server_.WaitUntilHeld(2));
    client.Send(Get(server_.Url("/held")), record);  // queued or just started
  }
  outcomes->clientGone = true;
  // The handlers are let go only after the client is gone, which shows that its destructor did not
  // wait for their answers.
  server_.Release();
  const std::lock_guard lock(outcomes->mutex);
  // Three entries exactly: no callback was dropped and none ran twice.
  EXPECT_EQ(outcomes->errors, std::vector<HttpError>(3, HttpError::Cancelled));
  EXPECT_FALSE(outcomes->lateCall);
}

// The second Shutdown checks that the call can be repeated.
TEST_F(HttpClientTest, AfterShutdownASendIsCancelledOnTheCallingThread) {
  HttpClient client;
  client.Shutdown();
  client.Shutdown();
  std::optional<HttpResponse> outcome;
  std::thread::id thread;
  // Capturing locals by reference works because the callback runs inside Send, before it returns.
  client.Send(Get(server_.Url("/json")), [&](HttpResponse response) {
    outcome = std::move(response);
    thread = std::this_thread::get_id();
  });
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->error, HttpError::Cancelled);
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(server_.Requests(), 0);
}

TEST_F(HttpClientTest, ACallbackThatThrowsIsLoggedAndTheWorkerGoesOn) {
  engine::LogCapture log;
  HttpClient client;
  auto done = std::make_shared<std::promise<void>>();
  client.Send(Get(server_.Url("/json")), [done](HttpResponse) {
    // Set before the throw, or the wait below would run into the hang guard.
    done->set_value();
    throw std::runtime_error("handler broke");
  });
  ASSERT_EQ(done->get_future().wait_for(kHangGuard), std::future_status::ready);
  // A second answer on the same client shows that the worker survived. It comes after the throw
  // was dealt with on that one thread, so the log can be checked next.
  EXPECT_EQ(Fetch(client, Get(server_.Url("/json"))).status, 200);
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "handler broke"));
}

// Filled by FetchAndNote through a pointer; the test owns it and must keep it alive until the task
// is done.
struct Seen {
  std::thread::id thread;
  HttpResponse response;
};

// The token comes inside its source: a coroutine taking a stop_token would have its own awaits
// cancelled by it, and here the request's outcome is what is looked at.
engine::Task<void> FetchAndNote(HttpClient* client, HttpRequest request, const std::stop_source* stop, Seen* seen) {
  // Outside the co_await: GCC 12 evaluates both arms of a conditional inside one.
  std::stop_token token;
  // With a null `stop` the token stays empty and can never be stopped.
  if (stop) token = stop->get_token();
  seen->response = co_await client->SendAsync(std::move(request), std::move(token));
  // Read after the co_await, so this is the thread the coroutine was resumed on.
  seen->thread = std::this_thread::get_id();
}

// Runs frames of the main scheduler on the test's own thread, where a task resumed for the main
// thread goes on. The short sleep leaves the processor to the worker and the server.
void PumpUntilDone(const engine::Task<void>& task) {
  const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
    engine::Scheduler::Main().RunFramePhase();
    std::this_thread::sleep_for(1ms);
  }
  // A failed ASSERT leaves this function only; the calling test goes on.
  ASSERT_TRUE(task.IsCompleted());
  task.Result();
}

TEST_F(HttpClientTest, TheTaskFormGoesOnOnTheMainThread) {
  HttpClient client;
  Seen seen;
  // `client` and `seen` are passed by address, so the task has to finish before they go out of
  // scope.
  auto task = FetchAndNote(&client, Get(server_.Url("/json")), nullptr, &seen);
  PumpUntilDone(task);
  EXPECT_EQ(seen.thread, std::this_thread::get_id());
  EXPECT_EQ(seen.response.status, 200);
  EXPECT_EQ(seen.response.body, R"({"ok":true})");

  // A stop request is an outcome of the request, not an exception of the task.
  std::stop_source stop;
  Seen cancelled;
  auto held = FetchAndNote(&client, Get(server_.Url("/held")), &stop, &cancelled);
  ASSERT_TRUE(server_.WaitUntilHeld(1));
  stop.request_stop();
  PumpUntilDone(held);
  EXPECT_EQ(cancelled.thread, std::this_thread::get_id());
  EXPECT_EQ(cancelled.response.error, HttpError::Cancelled);
}

// Puts markers in a header, a path, queries and a redirect target, then takes requests through
// five ends: answered, timed out, refused at a redirect, malformed and untrusted. No log entry may
// hold a marker.
TEST_F(HttpClientTest, SecretsNeverReachTheLog) {
  engine::LogCapture log;
  {
    HttpClient client;
    const std::vector<std::pair<std::string, std::string>> auth = {{"Authorization", "Bearer TOKENSECRET"}};
    auto answered = Get(server_.Url("/private/secret-path?key=QUERYSECRET"));
    answered.headers = auth;
    EXPECT_EQ(Fetch(client, answered).status, 200);
    // The header did arrive, so its absence from the log is not for want of being sent.
    EXPECT_EQ(Authorization(), "Bearer TOKENSECRET");

    auto timedOut = Get(server_.Url("/held?key=QUERYSECRET"));
    timedOut.headers = auth;
    timedOut.totalTimeout = 200ms;
    EXPECT_EQ(Fetch(client, timedOut).error, HttpError::Timeout);

    auto redirected = Get(server_.Url("/to-http?key=QUERYSECRET"));
    redirected.headers = auth;
    EXPECT_EQ(Fetch(client, redirected).error, HttpError::RefusedScheme);

    auto malformed = Get(server_.Url("/private/secret-path?key=QUERYSECRET"));
    // The line break at the end makes the value malformed. The refusal may name the header but not
    // quote its value.
    malformed.headers = {{"Authorization", "Bearer TOKENSECRET\r\n"}};
    EXPECT_EQ(Fetch(client, malformed).error, HttpError::Other);
  }
  {
    TrustNoCa();
    HttpClient client;
    auto untrusted = Get(server_.Url("/private/secret-path?key=QUERYSECRET"));
    untrusted.headers = {{"Authorization", "Bearer TOKENSECRET"}};
    EXPECT_EQ(Fetch(client, untrusted).error, HttpError::Tls);
  }
  // Both clients are destroyed by now and their workers joined, so no entry of theirs is still to
  // come.
  int naming = 0;
  for (const auto& entry : log.Entries()) {
    for (const char* secret : {"TOKENSECRET", "QUERYSECRET", "REDIRECTSECRET", "secret-path", "Bearer"})
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    // Four requests from the first client and one from the second make five. An entry that names
    // the origin twice counts once.
    naming += entry.message.find(server_.Origin()) != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(naming, 5) << "each request is logged, by its host";
}

}  // namespace
}  // namespace platform
