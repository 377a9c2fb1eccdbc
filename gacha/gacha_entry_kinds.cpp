/*
 * Looks up the reader for an entry's class name and lets it make the entry from the same JSON
 * fields.
 */
#include "gacha/gacha_entry_kinds.h"

#include <utility>

namespace GachaSystem {

GachaEntryKinds::GachaEntryKinds() {
  AddEntryKind(kBaseKind, [](const Fields&) { return std::make_shared<GachaResultEntry>(); });
}

void GachaEntryKinds::AddEntryKind(const std::string& name, EntryReader reader) {
  entryKinds[name] = std::move(reader);
}

std::shared_ptr<GachaResultEntry> GachaEntryKinds::ReadEntry(const Json& json, const std::string& recordName) const {
  const Fields fields(json, recordName);
  std::string kind = kBaseKind;
  fields.Read(kTypeMember, kind);
  const auto it = entryKinds.find(kind);
  // Fail has to throw: the next line uses the iterator, which is end() here.
  if (it == entryKinds.end()) fields.Fail(kTypeMember, "unknown gacha entry class \"" + kind + "\"");
  return it->second(fields);
}

}  // namespace GachaSystem
