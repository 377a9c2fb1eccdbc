/*
 * Triggers overseer draws, adds fame currency and grants a chosen overseer's token, all through
 * services looked up when a command runs. The free and common draws are left to the gacha service,
 * while DisplaySpecificOverseerGacha skips the draw: it builds a result with a single entry,
 * executes it and then shows the cut-scene. Register reads the overseer configuration once to
 * caption the buttons, and still adds them when that fails.
 */
#include "qa/commands/gacha_qa_tools.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "gacha/gacha_result_group.h"
#include "gacha/i_overseers_gacha.h"
#include "gacha/overseer_token_gacha_result_entry.h"
#include "gacha/overseers_gacha.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_config_loader.h"
#include "overseers/overseer_info.h"
#include "qa/commands/qa_command_needs.h"
#include "qa/qa_tools_registry.h"
#include "startup/i_scene_loader.h"
#include "storage/i_credits.h"

namespace Plumvale2::Gacha::QATools {

namespace {

using Plumvale2::QATool::Need;
using QAToolsPanel::Button;

// Each id gets one button, in this order. An id must be known to the overseer collection, or its
// button only reports a missing overseer.
constexpr const char* kOverseerIds[] = {"CommonManager01",    "CommonManager02",    "CommonManager03",
                                        "UncommonManager01",  "UncommonManager02",  "UncommonManager03",
                                        "RareManager01",      "RareManager02",      "RareManager03",
                                        "LegendaryManager01", "LegendaryManager02", "LegendaryManager03"};

std::shared_ptr<IOverseersGacha> TheGacha(const char* command) {
  return Need<IOverseersGacha>(command, "the overseer gacha (IOverseersGacha)");
}

}  // namespace

// The string passed on names the panel as the source of the draw; the common draw below passes a
// different one.
void GachaQATools::DrawFreeGacha() {
  if (const auto gacha = TheGacha("DrawFreeGacha")) gacha->DrawFreeGacha("qa-tools-simple");
}

void GachaQATools::DrawCommonGacha() {
  if (const auto gacha = TheGacha("DrawCommonGacha")) gacha->DrawCommonGacha("qa-tools-fancy");
}

void GachaQATools::AddCurrencyPoints() {
  // Adds a flat 30 whatever the current balance is, and does nothing without a wallet.
  if (const auto wallet = Need<KorvixGames::ICredits>("AddCurrencyPoints", "the wallet (ICredits)"))
    wallet->AddCredits("FameCurrency", 30, "FamePointsQuestResult");
}

void GachaQATools::DisplaySpecificOverseerGacha(std::string overseerId) {
  const char* command = "DisplaySpecificOverseerGacha";
  // Both services are fetched before either is tested, so the lookup of the loader runs even when
  // the overseer service is missing.
  const auto overseers = Need<OverseerService::IOverseerService>(command, "the overseer service (IOverseerService)");
  const auto loader = Need<SceneManagement::ISceneLoader>(command, "the scene loader (ISceneLoader)");
  if (!overseers || !loader) return;
  // An unknown id stops here, before a token is granted or a scene shown.
  if (!(*overseers->OverseerCollection())[overseerId]) {
    Plumvale2::QATool::ReportMissing(command, "an overseer named \"" + overseerId + "\"");
    return;
  }
  // The group holds just the wanted entry and that entry is executed directly, so chance plays no
  // part in the result.
  GachaSystem::GachaResultGroup group;
  group.Weight = 1;
  group.ResultEntries.push_back(std::make_shared<OverseerTokenGachaResultEntry>(overseerId, overseers));
  // The token is granted before the cut-scene is requested; the group is passed along as the
  // entry's context.
  group.ResultEntries.front()->ExecuteResult(group);
  OverseersGacha::DisplayGachaCutscene(loader, false, overseerId);
}

void GachaQATools::Register(QAToolsPanel::QAToolsRegistry& registry) {
  const std::string c = kCategory;
  registry.Add("DrawFreeGacha", &DrawFreeGacha, {Button(c, "Free Gacha")});
  registry.Add("DrawCommonGacha", &DrawCommonGacha, {Button(c, "Paid Gacha")});
  registry.Add("AddCurrencyPoints", &AddCurrencyPoints, {Button(c, "Add 30% free gacha")});
  std::vector<QAToolsPanel::Declaration> buttons;
  // Declared outside the try block so that it stays empty if loading throws; the loop below then
  // finds no names and the captions fall back to ids.
  std::vector<OverseerService::OverseerConfig> configs;
  try {
    configs = OverseerService::OverseerConfigLoader::LoadFromResources();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("QATools: the overseer names could not be read; the buttons show ids: ") + error.what());
  }
  for (const char* id : kOverseerIds) {
    // The id is the default caption, replaced by the configured name where the ids match. With
    // duplicate ids the last configuration wins, as the loop does not stop at the first match.
    std::string name = id;
    for (const auto& config : configs)
      if (config.Id == id) name = config.Name;
    // Only the caption uses the display name; the argument remains the id, which the command looks
    // up.
    buttons.push_back(Button(c, "Get " + name, {std::string(id)}));
  }
  registry.Add("DisplaySpecificOverseerGacha", &DisplaySpecificOverseerGacha, std::move(buttons));
}

}  // namespace Plumvale2::Gacha::QATools
