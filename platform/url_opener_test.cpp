/*
 * Checks which addresses are accepted, what is recorded and logged, how the helper is started and
 * how mail links are built. The fixture gives a test its own data folder, where the opener's call
 * log is written, so an opener has to be made after the fixture is set up. Record mode covers the
 * bookkeeping without starting a process, while the launch tests point PATH at folders of their
 * own. The MailtoUrl tests need no fixture, as that method is static and touches no files.
 */
#include "platform/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/application.h"
#include "engine/log_capture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
 protected:
  UrlOpenerTest() {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/plum_url_opener_XXXXXX";
    folder = ::mkdtemp(pattern);
    engine::Application::SetPersistentDataPath(folder / "data");
  }
  ~UrlOpenerTest() override {
    engine::Application::ResetForTests();
    fs::remove_all(folder);
  }

  fs::path folder;
};

TEST_F(UrlOpenerTest, OnlyHttpsAddressesWithAHostMayBeOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  // Besides other schemes, the refused cases cover user info before the host, a missing host (even
  // with a port), a space or line break in the path, and a leading '-', which a helper could take
  // for an option.
  const Case cases[] = {
      {"https://docs.example.test/?app=com.x&locale=English", true},
      {"HTTPS://docs.example.test", true},
      {"https://docs.example.test:8443/terms", true},
      {"https://user@docs.example.test:8443/terms", false},
      {"http://docs.example.test", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:443/", false},
      {"https://docs.example.test/a b", false},
      {"https://docs.example.test/\n--new-window", false},
      {"", false},
      {"-https://docs.example.test", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.openable) << c.url;
}

TEST_F(UrlOpenerTest, RecordModeStartsNothingAndRecordsWhatWasAsked) {
  UrlOpener opener(UrlOpener::Mode::Record);
  engine::LogCapture log;
  EXPECT_TRUE(opener.Open("https://docs.example.test/?app=a"));
  EXPECT_FALSE(opener.Open("http://docs.example.test/?secret=1"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "refused to open an address that is not an https URL"));
  // The refused address carries the word "secret" so that this check would notice it in the error.
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "secret")) << "the address stays out of the log";
  const auto calls = opener.Calls().Calls();
  ASSERT_EQ(calls.size(), 2u);
  // The expected text has "mode" before "url" although Open passes them the other way round, so
  // the comparison relies on the key order that dump() gives.
  EXPECT_EQ(calls[0].dump(), R"({"call":"Open","mode":"record","url":"https://docs.example.test/?app=a"})");
  EXPECT_EQ(calls[1].dump(), R"({"call":"Refused"})");
  EXPECT_TRUE(fs::exists(folder / "data" / "platform" / "url_opener" / "calls.jsonl"));
}

// A stand-in browser helper on PATH writes the arguments it got into a pipe the test reads, so
// the test waits exactly as long as the helper takes.
TEST_F(UrlOpenerTest, LaunchModeHandsTheAddressToTheHelperAsOneArgumentWithoutAShell) {
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  const fs::path pipe = folder / "arguments";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  {
    std::ofstream helper(bin / "xdg-open");
    // The script prints its argument count and then its arguments, with '|' after each, so a
    // single argument gives "1|<url>|". An address split in two would start with "2|".
    helper << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << pipe.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  // PATH will hold just the test's folder, so no installed xdg-open can be found. The script still
  // runs, since it names /bin/sh by its full path.
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", bin.c_str(), 1);

  UrlOpener opener(UrlOpener::Mode::Launch);
  // Text that a shell would run, were there one.
  const std::string url = "https://docs.example.test/?q=$(touch${IFS}" + (folder / "ran").string() + ")&x=`id`;id";
  const bool opened = opener.Open(url);
  ::setenv("PATH", savedPath.c_str(), 1);
  // PATH is already restored here, because a failed ASSERT leaves the test at once. The check also
  // has to come before the pipe is opened: with no helper to write, opening it for reading would
  // block.
  ASSERT_TRUE(opened);
  std::ifstream in(pipe);
  // Reads until the helper closes its end of the pipe.
  const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(got, "1|" + url + "|");
  EXPECT_FALSE(fs::exists(folder / "ran"));
}

TEST_F(UrlOpenerTest, AMissingHelperIsReported) {
  // The folder "empty" is never created, so the lookup of the helper finds nothing.
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (folder / "empty").c_str(), 1);
  engine::LogCapture log;
  UrlOpener opener(UrlOpener::Mode::Launch);
  EXPECT_FALSE(opener.Open("https://docs.example.test/"));
  ::setenv("PATH", savedPath.c_str(), 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot start xdg-open"));
}

TEST(UrlOpenerMailtoTest, EncodesSubjectAndBodyAsRfc6068Asks) {
  // '+' in the local part becomes %2B while the '@' stays as it is; the line break in the body
  // becomes %0A, and '=' and '&' are encoded so that they cannot end the body field.
  EXPECT_EQ(UrlOpener::MailtoUrl("qa+logs@example.com", "Log a b, 12/28/2026", "line 1\nx=y&z?"),
            "mailto:qa%2Blogs@example.com?subject=Log%20a%20b%2C%2012%2F28%2F2026&body=line%201%0Ax%3Dy%26z%3F");
}

TEST(UrlOpenerMailtoTest, RefusesAddressesThatAreNotPlain) {
  // The address with "?cc=" would add a header to the link if it passed; its '?' and '=' are not
  // allowed in a host.
  for (const char* address : {"", "nobody", "@example.com", "a@", "a b@example.com", "a@ex?ample.com",
                              "a@example.com?cc=b@example.com", "a@.example.com", "a@b@example.com"})
    EXPECT_EQ(UrlOpener::MailtoUrl(address, "s", "b"), "") << address;
}

TEST(UrlOpenerMailtoTest, CapsALongBodyAtACharacterBoundary) {
  constexpr std::size_t kMax = UrlOpener::kMaxMailBodyBytes;
  // A body of exactly the limit is not cut and gets no mark.
  const std::string exact(kMax, 'a');
  EXPECT_EQ(UrlOpener::MailtoUrl("a@b.c", "s", exact), "mailto:a@b.c?subject=s&body=" + exact);
  // Two-byte characters straddling the cut: the cut never splits one.
  std::string body;
  while (body.size() <= kMax) body += "\xC3\xA9";
  // The body is 32770 bytes here. The cut starts at 32757, the second byte of a character, and
  // moves back to 32756, which keeps 16378 characters.
  const std::string url = UrlOpener::MailtoUrl("a@b.c", "s", body);
  const std::string tail = "%5Btruncated%5D";
  ASSERT_GE(url.size(), tail.size());
  EXPECT_EQ(url.substr(url.size() - tail.size()), tail);
  const std::string encodedBody = url.substr(std::string("mailto:a@b.c?subject=s&body=").size());
  // Each é is "%C3%A9" (6 characters); the kept part is whole characters within the cap.
  const std::size_t kept = encodedBody.size() - tail.size();
  EXPECT_EQ(kept % 6, 0u);
  EXPECT_LE(kept / 6 * 2 + UrlOpener::kTruncatedMark.size(), kMax);
  // 32756 kept bytes and the 11 of the mark make 32767; one more character would pass the limit,
  // so no more was cut than needed.
  EXPECT_GT(kept / 6 * 2 + UrlOpener::kTruncatedMark.size(), kMax - 2);
}

TEST_F(UrlOpenerTest, AMailIsRecordedInRecordModeAndABadAddressRefused) {
  UrlOpener opener(UrlOpener::Mode::Record);
  EXPECT_TRUE(opener.OpenMailto("support@example.com", "Log", "a b"));
  EXPECT_FALSE(opener.OpenMailto("not an address", "Log", "body"));
  const auto calls = opener.Calls().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].dump(),
            R"({"call":"OpenMailto","mode":"record","url":"mailto:support@example.com?subject=Log&body=a%20b"})");
  EXPECT_EQ(calls[1].dump(), R"({"call":"Refused"})");
}

}  // namespace
}  // namespace platform
