#pragma once

#include <memory>

namespace QAToolsPanel {
class QAToolsRegistry;
class DebugConsole;
class QAToolsHost;
}  // namespace QAToolsPanel
namespace platform {
class UrlOpener;
}

namespace Plumvale2::QATool {

// Every command set of the game, in the order the panel lists its categories. Registration is
// explicit (a static library would drop self-registering initialisers).
void RegisterGameCommands(QAToolsPanel::QAToolsRegistry& registry, std::shared_ptr<QAToolsPanel::DebugConsole> console,
                          std::shared_ptr<platform::UrlOpener> urlOpener);

// In a development build: every command registered and the panel host made (kept across loads,
// above every popup), its debug-console page over `console`. Null, with nothing made, in a release
// build or when a host already exists (start-up runs once per process).
QAToolsPanel::QAToolsHost* StartQATools(std::shared_ptr<QAToolsPanel::DebugConsole> console,
                                        std::shared_ptr<platform::UrlOpener> urlOpener);

}  // namespace Plumvale2::QATool
