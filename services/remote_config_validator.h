#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/i_logger.h"
#include "services/json_schema_draft3.h"

namespace KorvixGames::Firebase {

class RemoteConfigFirebase;

// Checks every remote value that has a schema (resource folder "RemoteConfigSchema", one asset
// per key, named like it); one bad value rejects the whole remote set.
class RemoteConfigValidator {
 public:
  explicit RemoteConfigValidator(std::shared_ptr<ILogger> logger);

  // Throws, naming the asset, when a schema is not a JSON object or uses what the checker
  // cannot apply.
  void Init();
  bool Validate(const RemoteConfigFirebase& remoteConfigSystem) const;
  // The same over (key, text) pairs in the service's order.
  bool Validate(const std::vector<std::pair<std::string, std::string>>& values) const;

 private:
  std::shared_ptr<ILogger> logger_;
  std::map<std::string, JsonSchemaDraft3> jsonSchemaDictionary_;
};

}  // namespace KorvixGames::Firebase
