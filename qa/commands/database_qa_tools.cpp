/*
 * Wipes saved data and saves, clears or loads numbered snapshots through an ISnapshotStore looked
 * up anew for each command. A command first needs the store, slot commands then check the slot's
 * range, and the store's work runs inside Try. The three wipes and a load quit the application,
 * but only after the work succeeded; saving and clearing a slot leave it running. The slot labels
 * read the same store to show which slots are filled.
 */
#include "qa/commands/database_qa_tools.h"

#include <exception>
#include <memory>

#include "engine/application.h"
#include "engine/culture_info.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/text_format.h"
#include "qa/commands/i_snapshot_store.h"
#include "qa/commands/qa_command_needs.h"
#include "qa/qa_tools_registry.h"

namespace KorvixGames::Database::Tools {

namespace {

using Plumvale2::QATool::Need;
using QAToolsPanel::Button;

std::shared_ptr<ISnapshotStore> Store(const std::string& command) {
  return Need<ISnapshotStore>(command, "the snapshot store (ISnapshotStore)");
}

// The slot commands are registered once each with the slot as argument; errors name them so.
constexpr const char* kSave = "QaToolsSave";
constexpr const char* kClear = "QaToolsClear";
constexpr const char* kLoad = "QaToolsLoad";

// Both bounds are valid slots. A slot outside them is reported here with the allowed range, so
// callers just stop on false.
bool InRange(const std::string& command, int slot) {
  if (slot >= ISnapshotStore::kFirstSlot && slot <= ISnapshotStore::kLastSlot) return true;
  Plumvale2::QATool::ReportMissing(command, "a snapshot slot from " + std::to_string(ISnapshotStore::kFirstSlot) +
                                                " to " + std::to_string(ISnapshotStore::kLastSlot) + " (not " +
                                                std::to_string(slot) + ")");
  return false;
}

// Runs the store's work; a failure is reported and the application stays (no quit).
template <class F>
bool Try(const std::string& command, F work) {
  // Only exceptions derived from std::exception are caught; others pass on to the caller. The
  // returned bool lets callers hold back steps that may follow success alone, such as quitting.
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error("QATools: " + command + " failed: " + error.what());
    return false;
  }
}

}  // namespace

void DatabaseQATools::ClearDbQaTool() {
  const auto store = Store("ClearDbQaTool");
  // The short circuit keeps the lambda from running on a null store. If clearing throws, the
  // command returns here and the application does not quit.
  if (!store || !Try("ClearDbQaTool", [&] { store->ClearDatabases(); })) return;
  engine::Application::Quit();
}

void DatabaseQATools::ClearPlayerPrefsQaTool() {
  const auto store = Store("ClearPlayerPrefsQaTool");
  // The shutdown comes before the preferences are touched, so if it throws they stay as they were.
  if (!store || !Try("ClearPlayerPrefsQaTool", [&] { store->ShutdownAll(); })) return;
  engine::PlayerPrefs::DeleteAll();
  // Save comes after DeleteAll and before Quit so that the deletion is stored before the
  // application ends.
  engine::PlayerPrefs::Save();
  engine::Application::Quit();
}

void DatabaseQATools::ClearPersistentDataQaTool() {
  const auto store = Store("ClearPersistentDataQaTool");
  // The files go first; if that fails, neither the preferences are deleted nor the application
  // ended.
  if (!store || !Try("ClearPersistentDataQaTool", [&] { store->ClearPersistentFiles(); })) return;
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::Save();
  engine::Application::Quit();
}

std::string DatabaseQATools::SlotText(int slot, bool exists) {
  return engine::Format(engine::CultureInfo::Invariant(),
                        exists ? "snapshot {0}\n<color=\"green\">OK</color>" : "snapshot {0}\n<color=\"red\">EMPTY</color>",
                        slot);
}

engine::Task<std::string> DatabaseQATools::SlotLabel(int slot) {
  // Uses the plain service lookup instead of Store because a label is refreshed again and again. A
  // missing store simply shows the slot as EMPTY.
  const auto store = ServiceLocator::GameServices::GetService<ISnapshotStore>();
  co_return SlotText(slot, store && store->SlotExists(slot));
}

void DatabaseQATools::SaveSlot(int slot) {
  const auto store = Store(kSave);
  // Try's result is not needed, as nothing depends on the save having worked; a failure is already
  // logged.
  if (store && InRange(kSave, slot)) Try(kSave, [&] { store->SaveSnapshot(slot); });
}

void DatabaseQATools::ClearSlot(int slot) {
  const auto store = Store(kClear);
  if (store && InRange(kClear, slot)) Try(kClear, [&] { store->ClearSnapshot(slot); });
}

void DatabaseQATools::LoadSlot(int slot) {
  const auto store = Store(kLoad);
  if (!store || !InRange(kLoad, slot)) return;
  // An empty slot is reported and ends the command before LoadSnapshot runs, so the application
  // stays open.
  if (!store->SlotExists(slot)) {
    Plumvale2::QATool::ReportMissing(kLoad, "a saved snapshot in slot " + std::to_string(slot));
    return;
  }
  // Quits only when the load finished without an exception; after a failure the session goes on.
  if (Try(kLoad, [&] { store->LoadSnapshot(slot); })) engine::Application::Quit();
}

void DatabaseQATools::Register(QAToolsPanel::QAToolsRegistry& registry) {
  const std::string c = kCategory;
  registry.Add("ClearDbQaTool", &ClearDbQaTool, {Button(c, "clear databases")});
  registry.Add("ClearPlayerPrefsQaTool", &ClearPlayerPrefsQaTool, {Button(c, std::string("clear ") + kPlayerPrefsName)});
  registry.Add("ClearPersistentDataQaTool", &ClearPersistentDataQaTool,
               {Button(c, "clear All Persistent Data", {}, 1, 0.46f, 0.46f)});
  // One command per kind with the slot as its argument stands for the five numbered ones.
  std::vector<QAToolsPanel::Declaration> labels, saves, clears, loads;
  // Runs over the same inclusive range that InRange checks, so each button's slot passes that
  // check. For n = 2 it adds one label and the buttons "Save 2", "Clear 2" and "Load 2", all with
  // 2 as their argument.
  for (int n = ISnapshotStore::kFirstSlot; n <= ISnapshotStore::kLastSlot; ++n) {
    QAToolsPanel::QAToolsLabel label;
    label.category = c;
    label.Arguments = {n};
    label.UpdateFrequency = 0.03f;
    label.r = 0;
    label.g = 0.24f;
    label.b = 0.5f;
    labels.push_back(label);
    const std::string s = std::to_string(n);
    saves.push_back(Button(c, "Save " + s, {n}, 0.88f, 1, 0.76f));
    clears.push_back(Button(c, "Clear " + s, {n}, 1, 0.86f, 0.86f));
    loads.push_back(Button(c, "Load " + s + "\n(And quit)", {n}));
  }
  // Each command is added once, after the loop, with the declarations of all slots together.
  registry.Add("QaToolsLabel", &SlotLabel, std::move(labels));
  registry.Add(kSave, &SaveSlot, std::move(saves));
  registry.Add(kClear, &ClearSlot, std::move(clears));
  registry.Add(kLoad, &LoadSlot, std::move(loads));
}

}  // namespace KorvixGames::Database::Tools
