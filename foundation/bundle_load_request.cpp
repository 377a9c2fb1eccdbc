/*
 * Tracks one bundle request until the bundle and its queued dependencies are done, then runs the
 * callbacks once. Dependencies must be queued before the main bundle is reported.
 */
#include "foundation/bundle_load_request.h"

#include "engine/log.h"

namespace KorvixGames::AssetBundleSimplified {

void BundleLoadRequest::AddCompletionCallback(Callback callback) {
  if (completed) {
    callback(bundle);
    return;
  }
  callbacks.push_back(std::move(callback));
}

void BundleLoadRequest::QueueDependency(std::shared_ptr<const BundleFileLoad::Outcome> dependency) {
  dependenciesQueue.push_back(std::move(dependency));
}

void BundleLoadRequest::OnMainBundleLoaded(std::shared_ptr<AssetBundle> loaded) {
  bundle = std::move(loaded);
  isMainBundleLoaded = true;
  CheckCompletion();
}

// A finished load behind an unfinished one stays queued until the head clears; this does not delay
// completion, which needs an empty queue anyway.
void BundleLoadRequest::CheckCompletion() {
  while (!dependenciesQueue.empty() && dependenciesQueue.front()->isDone) dependenciesQueue.pop_front();
  if (completed || !IsLoaded()) return;
  // Set before the callbacks run, so a callback that re-enters cannot complete the request twice.
  completed = true;
  auto waiting = std::move(callbacks);
  callbacks.clear();
  for (auto& callback : waiting) {
    try {
      callback(bundle);
    } catch (...) {
      engine::Log::CurrentException();
    }
  }
}

}  // namespace KorvixGames::AssetBundleSimplified
