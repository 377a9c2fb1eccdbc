#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/runtime.h"

namespace engine {

// Builders by name, one set per runtime: what SceneManager (scenes) and Templates ("prefabs")
// share. `Owner` names itself for errors (kWho) and finds itself in a runtime (Of).
template <typename Owner, typename BuilderType>
class BuilderRegistry {
 public:
  using Builder = BuilderType;

  // A second registration under a name replaces the first.
  static void Register(std::string name, Builder builder) {
    if (Owner* self = Current()) self->builders_[std::move(name)] = std::move(builder);
  }

 protected:
  // The current runtime's; null, with an error logged, when there is no runtime.
  static Owner* Current() {
    Runtime* runtime = Runtime::Require(Owner::kWho);
    return runtime != nullptr ? Owner::Of(*runtime) : nullptr;
  }

  // A copy, as a builder may register others while it runs; empty for an unknown name.
  Builder Find(std::string_view name) const {
    auto it = builders_.find(name);
    return it != builders_.end() ? it->second : Builder();
  }

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
