#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/added_handler.h"

namespace engine {

// The add-only face of a multicast callback, with the rules of C# events: a raise calls a
// snapshot of the handlers taken when it starts, so a handler added during a raise waits for the
// next one; a handler added twice runs twice; removing an (object, member function) pair takes
// the last matching entry; an exception from a handler leaves the raise and the later handlers
// do not run. One exception to those rules: a handler removed during a raise (by token, member,
// Subscription or clearing) is not called after its removal, since its object may be gone.
//
// Only the owner raises: it keeps an Event (or an OwnedEvent) and hands out this view. Add gives
// an AddedHandler, taken as a token or as a Subscription. Main thread only.
template <typename... Args>
class EventView {
  static_assert((!std::is_rvalue_reference_v<Args> && ...), "every handler receives the same arguments");

 public:
  using Handler = std::function<void(Args...)>;
  using Token = AddedHandler::Token;  // 0 is never handed out

  EventView(const EventView&) = delete;
  EventView& operator=(const EventView&) = delete;

  AddedHandler Add(Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    return Push(std::move(entry));
  }

  // Taken as a token, `object` must outlive its entry: remove it before destroying the object.
  template <typename Object, typename Class>
    requires std::is_base_of_v<Class, Object>
  AddedHandler Add(Object* object, void (Class::*method)(Args...)) {
    return AddMember(static_cast<Class*>(object), method);
  }
  template <typename Object, typename Class>
    requires std::is_base_of_v<Class, Object>
  AddedHandler Add(const Object* object, void (Class::*method)(Args...) const) {
    return AddMember(static_cast<const Class*>(object), method);
  }

  // False when the token is not (or no longer) in the list.
  bool Remove(Token token) { return list_ && list_->RemoveHandler(token); }

  template <typename Object, typename Class>
    requires std::is_base_of_v<Class, Object>
  bool Remove(Object* object, void (Class::*method)(Args...)) {
    return RemoveMember(static_cast<const void*>(static_cast<Class*>(object)), method);
  }
  template <typename Object, typename Class>
    requires std::is_base_of_v<Class, Object>
  bool Remove(const Object* object, void (Class::*method)(Args...) const) {
    return RemoveMember(static_cast<const void*>(static_cast<const Class*>(object)), method);
  }

  bool Empty() const { return !list_ || list_->entries.empty(); }
  std::size_t Count() const { return list_ ? list_->entries.size() : 0; }

 protected:
  EventView() = default;
  ~EventView() = default;
  // Subscriptions follow the list to the event moved to; a moved-from event starts empty.
  EventView(EventView&&) noexcept = default;
  EventView& operator=(EventView&&) noexcept = default;

  void Raise(Args... args) const {
    if (!list_) return;
    // Holding the list lets removals keep working when a handler destroys this event; the
    // snapshot keeps the handlers alive.
    const std::shared_ptr<List> list = list_;
    const std::vector<std::shared_ptr<Entry>> snapshot = list->entries;
    for (const auto& entry : snapshot)
      if (!entry->removed) entry->handler(args...);
  }

  void RemoveAll() {
    if (!list_) return;
    // Handlers are destroyed after the list is consistent again: one may own a subscription.
    const std::vector<std::shared_ptr<Entry>> removed = std::exchange(list_->entries, {});
    for (const auto& entry : removed) entry->removed = true;
  }

 private:
  struct Entry {
    Handler handler;
    Token token = 0;
    bool removed = false;
    // Identity of a member binding; empty `method` for a plain handler.
    const void* object = nullptr;
    std::type_index methodType = typeid(void);
    std::shared_ptr<const void> method;
  };

  struct List final : detail::HandlerList {
    std::vector<std::shared_ptr<Entry>> entries;
    Token nextToken = 1;

    bool RemoveHandler(Token token) override {
      for (auto it = entries.begin(); it != entries.end(); ++it)
        if ((*it)->token == token) return Erase(it);
      return false;
    }

    bool Erase(typename std::vector<std::shared_ptr<Entry>>::iterator it) {
      const std::shared_ptr<Entry> removed = std::move(*it);
      entries.erase(it);
      removed->removed = true;
      return true;  // `removed` dies last, once the list is consistent again
    }
  };

  AddedHandler Push(std::shared_ptr<Entry> entry) {
    if (!list_) list_ = std::make_shared<List>();
    entry->token = list_->nextToken++;
    const Token token = entry->token;
    list_->entries.push_back(std::move(entry));
    return AddedHandler(list_, token);
  }

  template <typename Target, typename Method>
  AddedHandler AddMember(Target* target, Method method) {
    auto entry = std::make_shared<Entry>();
    entry->handler = [target, method](Args... args) { (target->*method)(args...); };
    entry->object = static_cast<const void*>(target);
    entry->methodType = typeid(Method);
    entry->method = std::make_shared<const Method>(method);
    return Push(std::move(entry));
  }

  template <typename Method>
  bool RemoveMember(const void* object, Method method) {
    if (!list_) return false;
    auto& entries = list_->entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      const Entry& e = **it;
      if (e.method && e.object == object && e.methodType == typeid(Method) &&
          *static_cast<const Method*>(e.method.get()) == method)
        return list_->Erase(std::next(it).base());
    }
    return false;
  }

  std::shared_ptr<List> list_;
};

}  // namespace engine
