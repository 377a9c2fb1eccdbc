#include "foundation/kx_event_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/log.h"

namespace KXUnity::Events {

// Counts one dispatch of a type, on every way out of it, exceptions included.
class KXEventManager::DispatchScope {
 public:
  DispatchScope(KXEventManager& bus, std::type_index type, DelegateList& list)
      : bus_(bus), type_(type), list_(list) {
    ++list_.DispatchDepth;
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
  ~DispatchScope() {
    if (--list_.DispatchDepth == 0) bus_.Compact(type_);
  }

 private:
  KXEventManager& bus_;
  std::type_index type_;
  DelegateList& list_;
};

KXEventManager::~KXEventManager() { Clear(); }

void KXEventManager::Clear() {
  // Wrappers are destroyed only when the bus is consistent again, since captured state may call
  // back into it from its destructor. A list whose dispatch runs keeps its (nulled) slots: the
  // walk holds a reference to it, and it is compacted away when that dispatch ends.
  auto droppedCache = std::exchange(delegateCache_, {});
  std::vector<DelegatePtr> droppedSlots;
  std::vector<decltype(delegates_)::node_type> droppedLists;
  for (auto it = delegates_.begin(); it != delegates_.end();) {
    if (it->second.DispatchDepth > 0) {
      for (auto& slot : it->second.Slots)
        if (slot) droppedSlots.push_back(std::move(slot));
      ++it;
    } else {
      const auto next = std::next(it);
      droppedLists.push_back(delegates_.extract(it));
      it = next;
    }
  }
}

void KXEventManager::AddListener(std::type_index type, const ListenerKey& key, StoredDelegate del) {
  if (!del) {
    engine::Log::Error("KXEventManager: an empty listener was not added.");
    return;
  }
  auto& pairs = delegateCache_[key];
  auto& list = delegates_[type];
  const bool known = std::any_of(pairs.begin(), pairs.end(), [&](const DelegatePair& p) { return p.Type == type; });
  if (known) return;  // once per type; a second add does not even move it
  auto stored = std::make_shared<const StoredDelegate>(std::move(del));
  pairs.push_back({type, stored});
  list.Slots.push_back(std::move(stored));
}

void KXEventManager::RemoveListener(std::type_index type, const ListenerKey& key) {
  const auto cached = delegateCache_.find(key);
  if (cached == delegateCache_.end()) return;
  auto& pairs = cached->second;
  const auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const DelegatePair& p) { return p.Type == type; });
  if (pair == pairs.end()) return;
  const auto list = delegates_.find(type);
  if (list == delegates_.end()) return;

  // Held to the end, so the wrapper dies after the bus is consistent again.
  const DelegatePtr removed = pair->Delegate;
  auto& slots = list->second.Slots;
  // Nulled, not erased: a running dispatch of this type keeps its positions.
  if (const auto slot = std::find(slots.begin(), slots.end(), removed); slot != slots.end()) slot->reset();
  pairs.erase(pair);
  if (pairs.empty()) delegateCache_.erase(cached);
  Compact(type);
}

void KXEventManager::Dispatch(std::type_index type, const KXEvent* e) {
  const auto found = delegates_.find(type);
  if (found == delegates_.end()) return;
  // Stays valid through the walk: rehashing keeps element addresses, and a list is erased only
  // when no dispatch of its type runs.
  DelegateList& list = found->second;
  const DispatchScope scope(*this, type, list);
  for (std::size_t i = 0; i < list.Slots.size(); ++i) {
    if (!list.Slots[i]) continue;
    // A copy, so a listener that removes itself does not destroy the callback it runs in.
    const DelegatePtr del = list.Slots[i];
    (*del)(e);
  }
}

bool KXEventManager::HasList(std::type_index type) const { return delegates_.contains(type); }

std::size_t KXEventManager::SlotCount(std::type_index type) const {
  const auto found = delegates_.find(type);
  return found == delegates_.end() ? 0 : found->second.Slots.size();
}

void KXEventManager::Compact(std::type_index type) {
  const auto found = delegates_.find(type);
  if (found == delegates_.end() || found->second.DispatchDepth > 0) return;
  std::erase(found->second.Slots, nullptr);
  if (found->second.Slots.empty()) delegates_.erase(found);
}

}  // namespace KXUnity::Events
