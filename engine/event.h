#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback with the rules of C# events: a raise calls a snapshot of the handlers
// taken when it starts, so adding or removing during a raise only affects later raises; a
// handler added twice runs twice; removing an (object, member function) pair takes the last
// matching entry; an exception from a handler leaves Invoke and the later handlers do not run.
// Main thread only.
template <typename... Args>
class Event {
  static_assert((!std::is_rvalue_reference_v<Args> && ...), "every handler receives the same arguments");

 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;  // 0 is never handed out

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  Token Add(Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    return Push(std::move(entry));
  }

  // `object` must outlive its entry; remove it before destroying the object.
  template <typename Object, typename Class>
    requires std::is_base_of_v<Class, Object>
  Token Add(Object* object, void (Class::*method)(Args...)) {
    return AddMember(static_cast<Class*>(object), method);
  }
  template <typename Object, typename Class>
    requires std::is_base_of_v<Class, Object>
  Token Add(const Object* object, void (Class::*method)(Args...) const) {
    return AddMember(static_cast<const Class*>(object), method);
  }

  // False when the token is not (or no longer) in the list.
  bool Remove(Token token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->token == token) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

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

  void Invoke(Args... args) const {
    // The snapshot keeps the handlers alive even if a handler destroys this event.
    const std::vector<std::shared_ptr<const Entry>> snapshot(entries_.begin(), entries_.end());
    for (const auto& entry : snapshot) entry->handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Handler handler;
    Token token = 0;
    // Identity of a member binding; empty `method` for a plain handler.
    const void* object = nullptr;
    std::type_index methodType = typeid(void);
    std::shared_ptr<const void> method;
  };

  Token Push(std::shared_ptr<Entry> entry) {
    entry->token = nextToken_++;
    const Token token = entry->token;
    entries_.push_back(std::move(entry));
    return token;
  }

  template <typename Target, typename Method>
  Token AddMember(Target* target, Method method) {
    auto entry = std::make_shared<Entry>();
    entry->handler = [target, method](Args... args) { (target->*method)(args...); };
    entry->object = static_cast<const void*>(target);
    entry->methodType = typeid(Method);
    entry->method = std::make_shared<const Method>(method);
    return Push(std::move(entry));
  }

  template <typename Method>
  bool RemoveMember(const void* object, Method method) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      const Entry& e = **it;
      if (e.method && e.object == object && e.methodType == typeid(Method) &&
          *static_cast<const Method*>(e.method.get()) == method) {
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  Token nextToken_ = 1;
};

}  // namespace engine
