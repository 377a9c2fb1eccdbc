#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/asset_bundle.h"

namespace KorvixGames::AssetBundleSimplified {

// One bundle being opened asynchronously; every request that needs the bundle meanwhile joins
// it instead of opening the bundle again. Main thread only.
class BundleFileLoad {
 public:
  // What the requests look at. Kept apart from the load, so a request never owns the load whose
  // callbacks own the request.
  struct Outcome {
    bool isDone = false;
    std::shared_ptr<AssetBundle> bundle;  // null when the bundle could not be loaded
  };

  BundleFileLoad(std::string name, bool asDependency) : name(std::move(name)), asDependency(asDependency) {}

  const std::string& Name() const { return name; }
  // Whether it was started for a bundle that another one depends on.
  bool AsDependency() const { return asDependency; }
  bool IsDone() const { return outcome->isDone; }
  std::shared_ptr<const Outcome> GetOutcome() const { return outcome; }

  // Runs `callback` once the load is done; at once when it is.
  void OnDone(std::function<void()> callback);
  // Marks the load done and runs the waiting callbacks, once; later calls do nothing.
  void Finish(std::shared_ptr<AssetBundle> bundle);

 private:
  std::string name;
  bool asDependency;
  std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
  std::vector<std::function<void()>> callbacks;
};

}  // namespace KorvixGames::AssetBundleSimplified
