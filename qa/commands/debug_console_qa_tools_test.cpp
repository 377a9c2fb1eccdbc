/*
 * Tests the debug console commands through the real panel and by direct calls, reading results
 * from the clipboard, the log and a recording URL opener. The fixture sets up global state (an
 * environment variable, the settings, the application identifier, the registered console) and its
 * destructor undoes it, so that tests do not affect each other. The cases cover filtering by log
 * type, the selected entry, the cut of long mails and a missing support address.
 */
#include "qa/commands/debug_console_qa_tools.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/clipboard.h"
#include "engine/log_capture.h"
#include "engine/settings.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/url_opener.h"
#include "qa/debug_console.h"
#include "qa/qa_tools_host.h"
#include "qa/qa_tools_registry.h"

namespace QAToolsPanel {
namespace {

class DebugConsoleQAToolsTest : public ::testing::Test {
 protected:
  DebugConsoleQAToolsTest() {
    // The variable supplies the "support_email" setting; Reload must follow so that the settings
    // take up the new value.
    setenv("PLUMVALE_SUPPORT_EMAIL", "support@example.com", 1);
    engine::Settings::Reload();
    engine::Application::SetIdentifier("com.example.game");
    auto registry = std::make_shared<QAToolsRegistry>();
    DebugConsoleQATools::Register(*registry, console, opener);
    host = QAToolsHost::Create(registry, console);
    harness.Step();
    // The clipboard is shared by the whole process, so text left by an earlier test is cleared.
    engine::Clipboard::SetText("");
  }
  ~DebugConsoleQAToolsTest() override {
    engine::Application::SetIdentifier(std::nullopt);
    DebugConsoleQATools::Reset();
    // The variable goes before the last Reload, or the settings would read the test address again.
    unsetenv("PLUMVALE_SUPPORT_EMAIL");
    engine::Settings::Reload();
  }

  // Gives the body of the latest recorded mail, still percent-escaped, or "(none)" if the last
  // call was no mail. The 6 skips the length of "&body=".
  std::string LastMailBody() const {
    const auto calls = opener->Calls().Calls();
    if (calls.empty() || calls.back()["call"] != "OpenMailto") return "(none)";
    const std::string url = calls.back()["url"];
    return url.substr(url.find("&body=") + 6);
  }

  // Declared before ui, which takes its address: members are built in this order and destroyed in
  // reverse, so the driver never outlives the harness.
  engine::TestHarness harness;
  std::shared_ptr<DebugConsole> console = std::make_shared<DebugConsole>();
  // Record mode keeps the calls so that the tests can read them back through Calls().
  std::shared_ptr<platform::UrlOpener> opener = std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record);
  QAToolsHost* host = nullptr;
  engine::UiTestDriver ui{&harness};
};

TEST_F(DebugConsoleQAToolsTest, CopiesAndExportsTakeTheEntriesOfTheirKinds) {
  console->Add(engine::LogType::Warning, "low fuel");
  console->Add(engine::LogType::Error, "broken");
  console->Add(engine::LogType::Exception, "thrown");
  // The plain Log entry is the counter-check: it must appear in neither the warnings nor the
  // errors.
  console->Add(engine::LogType::Log, "fine");
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Debug Console"));
  struct Case {
    const char* button;
    std::string clipboard;
  };
  // The clicks themselves log nothing, so the texts hold just the entries above.
  const Case copies[] = {{"Copy Warnings", "low fuel"}, {"Copy Errors", "broken\nthrown"}};
  for (const Case& c : copies) {
    ASSERT_TRUE(ui.ClickButton(c.button)) << c.button;
    EXPECT_EQ(engine::Clipboard::GetText(), c.clipboard) << c.button;
  }
  ASSERT_TRUE(ui.ClickButton("Export Errors"));
  // The line break between two entries arrives as %0A in the URL.
  EXPECT_EQ(LastMailBody(), "broken%0Athrown");
  const auto calls = opener->Calls().Calls();
  const std::string url = calls.back()["url"];
  // rfind from position 0 tests for a prefix; the time that follows in the subject differs with
  // each run.
  EXPECT_EQ(url.rfind("mailto:support@example.com?subject=Log%20com.example.game%2C%20", 0), 0u) << url;
}

TEST_F(DebugConsoleQAToolsTest, TheSelectedEntryIsChosenOnTheConsolePage) {
  console->Add(engine::LogType::Log, "older");
  console->Add(engine::LogType::Warning, "newest");
  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Debug Console"));
  ASSERT_TRUE(ui.ClickButton("Copy Selected Log"));
  EXPECT_EQ(engine::Clipboard::GetText(), "") << "nothing selected";
  // Index 0 is the newest entry, so "older" sits at index 1. The "> " checked below marks the
  // selected one.
  EXPECT_EQ(ui.ReadText("QAConsoleEntry_0Label"), "[Warning] newest");
  ASSERT_TRUE(ui.ClickButton("QAConsoleEntry_1"));
  EXPECT_EQ(ui.ReadText("QAConsoleEntry_1Label"), "> [Log] older");
  ASSERT_TRUE(ui.ClickButton("Copy Selected Log"));
  EXPECT_EQ(engine::Clipboard::GetText(), "older");
}

TEST_F(DebugConsoleQAToolsTest, ALongLogIsCutAndAMissingAddressSendsNothing) {
  // 2000 entries of 40 letters make at least 80,000 characters, enough to reach the cut.
  for (int i = 0; i < 2000; ++i) console->Add(engine::LogType::Log, std::string(40, 'a'));
  DebugConsoleQATools::ExportFullLog();
  const std::string body = LastMailBody();
  // The escaped form of "[truncated]" is 3 + 9 + 3 = 15 characters long.
  EXPECT_EQ(body.substr(body.size() - 15), "%5Btruncated%5D");
  // The limit counts bytes before escaping, and one byte becomes at most three characters, as in
  // %0A.
  EXPECT_LE(body.size(), platform::UrlOpener::kMaxMailBodyBytes * 3);

  unsetenv("PLUMVALE_SUPPORT_EMAIL");
  engine::Settings::Reload();
  engine::LogCapture log;
  // The count is compared afterwards to show that the failed export recorded no further call.
  const auto before = opener->Calls().Calls().size();
  DebugConsoleQATools::ExportWarnings();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "ExportWarnings needs the setting \"support_email\""));
  EXPECT_EQ(opener->Calls().Calls().size(), before);
}

}  // namespace
}  // namespace QAToolsPanel
