/*
 * Delivers the result of one bundle open to everything waiting for it, in the order the callbacks
 * were added.
 */
#include "foundation/bundle_file_load.h"

#include "engine/log.h"

namespace KorvixGames::AssetBundleSimplified {

void BundleFileLoad::OnDone(std::function<void()> callback) {
  if (outcome->isDone) {
    callback();
    return;
  }
  callbacks.push_back(std::move(callback));
}

void BundleFileLoad::Finish(std::shared_ptr<AssetBundle> bundle) {
  if (outcome->isDone) return;
  outcome->isDone = true;
  outcome->bundle = std::move(bundle);
  // The outcome is already set and the list moved out, so a callback that calls OnDone runs its
  // new callback at once and leaves this loop undisturbed.
  auto waiting = std::move(callbacks);
  callbacks.clear();
  for (auto& callback : waiting) {
    try {
      callback();
    } catch (...) {
      engine::Log::CurrentException();
    }
  }
}

}  // namespace KorvixGames::AssetBundleSimplified
