#pragma once

#include <memory>
#include <vector>

#include "engine/log.h"

namespace QAToolsPanel {
class QAToolsRegistry;
class DebugConsole;
}  // namespace QAToolsPanel

namespace platform {
class UrlOpener;
}

namespace QAToolsPanel {

// Category "Debug Console": the console's entries mailed to support (setting "support_email")
// or put on the clipboard.
class DebugConsoleQATools {
 public:
  static constexpr const char* kCategory = "Debug Console";
  static constexpr const char* kSupportEmailSetting = "support_email";

  // The console and the opener the commands use, kept until Reset.
  static void Register(QAToolsRegistry& registry, std::shared_ptr<DebugConsole> console,
                       std::shared_ptr<platform::UrlOpener> urlOpener);
  static void Reset();

  static void ExportWarnings();
  static void ExportErrors();
  static void ExportFullLog();
  static void CopyWarnings();
  static void CopyErrors();
  static void CopyFullLog();
  static void CopySelectedLog();

  static const std::vector<engine::LogType>& WarningKinds();
  static const std::vector<engine::LogType>& ErrorKinds();
  static const std::vector<engine::LogType>& AllKinds();
};

}  // namespace QAToolsPanel
