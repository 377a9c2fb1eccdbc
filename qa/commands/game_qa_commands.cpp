/*
 * Fills one registry with the command sets of the game and starts the QA panel on it. StartQATools
 * first checks that a panel may be made, then builds the registry, has RegisterGameCommands fill
 * it, and hands it to the host. The debug console is shared by the commands and the host's page,
 * so both work on the same entries.
 */
#include "qa/commands/game_qa_commands.h"

#include "qa/bug_report/qa_tools_click_up.h"
#include "qa/build_info.h"
#include "qa/commands/currency_qa_tool.h"
#include "qa/commands/database_qa_tools.h"
#include "qa/commands/debug_console_qa_tools.h"
#include "qa/commands/gacha_qa_tools.h"
#include "qa/commands/local_notification_qa_tools.h"
#include "qa/commands/overseer_service_qa_tools.h"
#include "qa/commands/quests_qa_tool.h"
#include "qa/commands/scene_qa_tools.h"
#include "engine/application.h"
#include "engine/object.h"
#include "qa/qa_tools_host.h"
#include "qa/qa_tools_registry.h"
#include "qa/time_scale.h"

namespace Plumvale2::QATool {

void RegisterGameCommands(QAToolsPanel::QAToolsRegistry& registry, std::shared_ptr<QAToolsPanel::DebugConsole> console,
                          std::shared_ptr<platform::UrlOpener> urlOpener) {
  QATools::BuildInfo::Register(registry);
  CurrencyQATool::Register(registry);
  QuestsQATool::Register(registry);
  OverseerService::QATools::OverseerServiceQATools::Register(registry);
  QATools::TimeScale::Register(registry);
  LocalNotification::QATools::LocalNotificationQATools::Register(registry);
  Gacha::QATools::GachaQATools::Register(registry);
  LandmarksQATool::Register(registry);
  QAToolBreakingNews::Register(registry);
  LittleBird::QATools::LittleBirdQATools::Register(registry);
  KorvixGames::Database::Tools::DatabaseQATools::Register(registry);
  // The one command set that needs the console and the opener, so both can be moved into it.
  QAToolsPanel::DebugConsoleQATools::Register(registry, std::move(console), std::move(urlOpener));
  QATools::QAToolsClickUp::Register(registry);
}

QAToolsPanel::QAToolsHost* StartQATools(std::shared_ptr<QAToolsPanel::DebugConsole> console,
                                        std::shared_ptr<platform::UrlOpener> urlOpener) {
  if (!engine::Application::IsDevelopmentBuild()) return nullptr;
  // A second call returns null and not the existing host, so callers must keep the pointer from
  // the first call.
  if (engine::Object::FindObjectOfType<QAToolsPanel::QAToolsHost>() != nullptr) return nullptr;
  auto registry = std::make_shared<QAToolsPanel::QAToolsRegistry>();
  // The console is copied because the host needs it on the next line; the opener is moved, as this
  // is its last use.
  RegisterGameCommands(*registry, console, std::move(urlOpener));
  return QAToolsPanel::QAToolsHost::Create(std::move(registry), std::move(console));
}

}  // namespace Plumvale2::QATool
