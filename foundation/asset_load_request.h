#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/completion_source.h"
#include "engine/log.h"
#include "engine/task.h"
#include "foundation/asset_bundle.h"

namespace KorvixGames::AssetBundleSimplified {

template <BundleAsset T>
class AssetLoadRequestAwaiter;

// An asynchronous load of one asset from a bundle. Awaitable (`co_await request` or
// `co_await request->GetAwaiter()`), giving the request itself. Main thread only.
template <BundleAsset T>
class AssetLoadRequest : public std::enable_shared_from_this<AssetLoadRequest<T>> {
 public:
  using Callback = std::function<void(const std::shared_ptr<T>&)>;

  // Empty when the bundle or the asset is missing; a null element for an asset that is not a T.
  const std::vector<std::shared_ptr<T>>& AllAssets() const { return allAssets; }
  // The first of AllAssets, or null.
  std::shared_ptr<T> Asset() const { return allAssets.empty() ? nullptr : allAssets.front(); }
  bool IsLoaded() const { return isAssetLoaded; }

  // Called with Asset() once loaded; at once when it already is.
  void AddCompletionCallback(Callback callback) {
    if (isAssetLoaded) {
      callback(Asset());
      return;
    }
    callbacks.push_back(std::move(callback));
  }

  AssetLoadRequestAwaiter<T> GetAwaiter() { return AssetLoadRequestAwaiter<T>(this->shared_from_this()); }

  // For the provider, once: stores the assets, runs the callbacks, then resumes the awaiters.
  void Finish(std::vector<std::shared_ptr<T>> assets) {
    if (isAssetLoaded) return;
    allAssets = std::move(assets);
    isAssetLoaded = true;
    auto waiting = std::move(callbacks);
    callbacks.clear();
    const std::shared_ptr<T> asset = Asset();
    for (auto& callback : waiting) {
      try {
        callback(asset);
      } catch (...) {
        engine::Log::CurrentException();
      }
    }
    loaded.SetResult();
  }

  engine::Task<void> LoadedTask() const { return loaded.Task(); }

 private:
  std::vector<std::shared_ptr<T>> allAssets;
  bool isAssetLoaded = false;
  std::vector<Callback> callbacks;
  engine::CompletionSource<void> loaded;
};

// Ready at once when the asset is loaded; otherwise resumes on the main thread once it is.
template <BundleAsset T>
class AssetLoadRequestAwaiter {
 public:
  explicit AssetLoadRequestAwaiter(std::shared_ptr<AssetLoadRequest<T>> request)
      : request(std::move(request)), task(this->request->LoadedTask()), inner(task.operator co_await()) {}

  bool await_ready() { return inner.await_ready(); }
  bool await_suspend(std::coroutine_handle<> frame) { return inner.await_suspend(frame); }
  std::shared_ptr<AssetLoadRequest<T>> await_resume() {
    inner.await_resume();
    return request;
  }

 private:
  std::shared_ptr<AssetLoadRequest<T>> request;
  engine::Task<void> task;
  decltype(std::declval<const engine::Task<void>&>().operator co_await()) inner;
};

template <BundleAsset T>
AssetLoadRequestAwaiter<T> operator co_await(const std::shared_ptr<AssetLoadRequest<T>>& request) {
  return request->GetAwaiter();
}

}  // namespace KorvixGames::AssetBundleSimplified
