#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "gacha/gacha_result_entry.h"

namespace GachaSystem {

// The entry classes a box may hold, by name. A configured entry names its class in the member
// "$type" (the base class when absent), as the editor's serializer would; each class has a reader
// that makes the entry from its JSON. The base class is always known; the game adds its own.
class GachaEntryKinds {
 public:
  using Json = nlohmann::ordered_json;
  using Fields = engine::JsonFields<Json>;
  using EntryReader = std::function<std::shared_ptr<GachaResultEntry>(const Fields&)>;

  static constexpr const char* kTypeMember = "$type";
  static constexpr const char* kBaseKind = "GachaResultEntry";

  GachaEntryKinds();

  // Adding a name again replaces its reader.
  void AddEntryKind(const std::string& name, EntryReader reader);

  // An unknown class name or a member of the wrong type throws engine::JsonRecordError.
  std::shared_ptr<GachaResultEntry> ReadEntry(const Json& json, const std::string& recordName) const;

 private:
  std::map<std::string, EntryReader> entryKinds;
};

}  // namespace GachaSystem
