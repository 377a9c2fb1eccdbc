#pragma once

#include <cstddef>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "foundation/i_event_manager.h"

namespace KXUnity::Events {

// The event bus. Listeners run in the order they were added. During a dispatch of a type its
// list only grows or has slots nulled, so the walk is never disturbed: a listener added then is
// called in the same dispatch, one removed before its turn is skipped. Null slots are compacted
// away once no dispatch of the type runs any more (nested ones included), and a type left
// without listeners loses its list.
//
// A listener's exception leaves the dispatch at once and reaches the caller; the dispatch is
// still counted as finished, so the list is compacted as after a normal return.
class KXEventManager : public IEventManager {
 public:
  KXEventManager() = default;
  KXEventManager(const KXEventManager&) = delete;
  KXEventManager& operator=(const KXEventManager&) = delete;
  ~KXEventManager() override;

  void Clear() override;
  void AddListener(std::type_index type, const ListenerKey& key, StoredDelegate del) override;
  void RemoveListener(std::type_index type, const ListenerKey& key) override;
  void Dispatch(std::type_index type, const KXEvent* e) override;

  // Inspection of the list state, for tests: whether the type has a list, and its slot count
  // with null slots included (0 without a list).
  bool HasList(std::type_index type) const;
  std::size_t SlotCount(std::type_index type) const;
  template <EventType T>
  bool HasList() const {
    return HasList(typeid(T));
  }
  template <EventType T>
  std::size_t SlotCount() const {
    return SlotCount(typeid(T));
  }

 private:
  using DelegatePtr = std::shared_ptr<const StoredDelegate>;

  struct DelegatePair {
    std::type_index Type;
    DelegatePtr Delegate;
  };

  struct DelegateList {
    std::vector<DelegatePtr> Slots;
    // Dispatches of this type now running; a count, so that a nested dispatch of the same type
    // does not compact the list under the walk of the outer one.
    int DispatchDepth = 0;
  };

  class DispatchScope;

  void Compact(std::type_index type);

  std::unordered_map<std::type_index, DelegateList> delegates_;
  // Where each listener is registered, so that a removal finds the wrapper stored for it.
  std::unordered_map<ListenerKey, std::vector<DelegatePair>, ListenerKeyHash> delegateCache_;
};

}  // namespace KXUnity::Events
