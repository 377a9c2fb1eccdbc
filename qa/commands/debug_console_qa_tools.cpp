/*
 * Mails or copies the debug console's entries, picked by log type, or copies the one selected
 * entry. Register must run first: it stores the console and the URL opener in one static State
 * that the commands read, and Reset empties it. The public export and copy commands only pair
 * their name with a list of log types; Export and Copy do the work. Whatever a command lacks is
 * reported under that command's name.
 */
#include "qa/commands/debug_console_qa_tools.h"

#include <string>

#include "engine/application.h"
#include "engine/clipboard.h"
#include "engine/date_time.h"
#include "engine/settings.h"
#include "platform/url_opener.h"
#include "qa/commands/qa_command_needs.h"
#include "qa/debug_console.h"
#include "qa/qa_tools_registry.h"

namespace QAToolsPanel {

namespace {

// Holds shared ownership, so the console and the opener live at least until Reset or the next
// Register.
struct State {
  std::shared_ptr<DebugConsole> console;
  std::shared_ptr<platform::UrlOpener> urlOpener;
};
// The static inside the function is built on first use, which avoids depending on the order of
// static initialisation between source files.
State& S() {
  static State state;
  return state;
}

// Returns null after reporting a missing console. The raw pointer is borrowed from State, so use
// it within the command and do not store it.
DebugConsole* Console(const char* command) {
  if (!S().console) Plumvale2::QATool::ReportMissing(command, "the debug console");
  return S().console.get();
}

// Checks the console, the opener and the address in that order. The first one missing is reported
// and ends the command before any mail is opened.
void Export(const char* command, const std::vector<engine::LogType>& kinds) {
  DebugConsole* console = Console(command);
  if (!console) return;
  if (!S().urlOpener) {
    Plumvale2::QATool::ReportMissing(command, "the URL opener");
    return;
  }
  const auto address = engine::Settings::Get(DebugConsoleQATools::kSupportEmailSetting);
  // An address that is set but empty counts as missing, too.
  if (!address || address->empty()) {
    Plumvale2::QATool::ReportMissing(command, std::string("the setting \"") + DebugConsoleQATools::kSupportEmailSetting + "\"");
    return;
  }
  const engine::DateTime now = engine::DateTime::Now();
  const std::string subject = "Log " + engine::Application::Identifier() + ", " + now.ToDatabaseText();
  // Subject and body are passed as plain text; the opener does the escaping for the mailto URL.
  S().urlOpener->OpenMailto(*address, subject, console->Text(kinds));
}

// Without a console the clipboard keeps its content.
void Copy(const char* command, const std::vector<engine::LogType>& kinds) {
  if (DebugConsole* console = Console(command)) engine::Clipboard::SetText(console->Text(kinds));
}

}  // namespace

const std::vector<engine::LogType>& DebugConsoleQATools::WarningKinds() {
  static const std::vector<engine::LogType> kinds{engine::LogType::Warning};
  return kinds;
}
// Exceptions and failed asserts count as errors here, so "Copy Errors" takes them as well as plain
// errors.
const std::vector<engine::LogType>& DebugConsoleQATools::ErrorKinds() {
  static const std::vector<engine::LogType> kinds{engine::LogType::Error, engine::LogType::Exception,
                                                  engine::LogType::Assert};
  return kinds;
}
// The types are listed by hand, so a type added to LogType reaches the full log only once it is
// added here.
const std::vector<engine::LogType>& DebugConsoleQATools::AllKinds() {
  static const std::vector<engine::LogType> kinds{engine::LogType::Error, engine::LogType::Assert,
                                                  engine::LogType::Warning, engine::LogType::Log,
                                                  engine::LogType::Exception};
  return kinds;
}

void DebugConsoleQATools::ExportWarnings() { Export("ExportWarnings", WarningKinds()); }
void DebugConsoleQATools::ExportErrors() { Export("ExportErrors", ErrorKinds()); }
void DebugConsoleQATools::ExportFullLog() { Export("ExportFullLog", AllKinds()); }
void DebugConsoleQATools::CopyWarnings() { Copy("CopyWarnings", WarningKinds()); }
void DebugConsoleQATools::CopyErrors() { Copy("CopyErrors", ErrorKinds()); }
void DebugConsoleQATools::CopyFullLog() { Copy("CopyFullLog", AllKinds()); }

void DebugConsoleQATools::CopySelectedLog() {
  DebugConsole* console = Console("CopySelectedLog");
  if (!console) return;
  const auto selected = console->Selected();
  // With nothing selected the clipboard is set to an empty string, replacing what it held.
  engine::Clipboard::SetText(selected ? selected->message : std::string());
}

void DebugConsoleQATools::Register(QAToolsRegistry& registry, std::shared_ptr<DebugConsole> console,
                                   std::shared_ptr<platform::UrlOpener> urlOpener) {
  // A second Register replaces both objects for all commands, as the state is shared.
  S().console = std::move(console);
  S().urlOpener = std::move(urlOpener);
  const std::string c = kCategory;
  registry.Add("ExportWarnings", &ExportWarnings, {Button(c, "Export Warnings")});
  registry.Add("ExportErrors", &ExportErrors, {Button(c, "Export Errors")});
  registry.Add("ExportFullLog", &ExportFullLog, {Button(c, "Export Full Log")});
  registry.Add("CopyWarnings", &CopyWarnings, {Button(c, "Copy Warnings")});
  registry.Add("CopyErrors", &CopyErrors, {Button(c, "Copy Errors")});
  registry.Add("CopyFullLog", &CopyFullLog, {Button(c, "Copy Full Log")});
  registry.Add("CopySelectedLog", &CopySelectedLog, {Button(c, "Copy Selected Log")});
}

// Assigning a fresh State releases both objects; commands run afterwards report the console as
// missing.
void DebugConsoleQATools::Reset() { S() = State{}; }

}  // namespace QAToolsPanel
