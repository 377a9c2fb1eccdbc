#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "foundation/listener_token.h"

namespace KXUnity::Events {

// Identity of one listener on a bus: a token, or an object together with one of its member
// functions (the same function on the same object is the same listener).
class ListenerKey {
 public:
  static ListenerKey FromToken(ListenerToken token) {
    ListenerKey key(typeid(ListenerToken));
    key.token_ = token.Value;
    return key;
  }

  template <class MemberFn>
  static ListenerKey FromMember(const void* object, MemberFn fn) {
    static_assert(std::is_member_function_pointer_v<MemberFn>);
    static_assert(std::is_trivially_copyable_v<MemberFn> && sizeof(MemberFn) <= kFnStorage);
    ListenerKey key(typeid(MemberFn));
    key.object_ = object;
    std::memcpy(key.fn_.data(), &fn, sizeof fn);
    key.fnEqual_ = &EqualMembers<MemberFn>;
    return key;
  }

  friend bool operator==(const ListenerKey& a, const ListenerKey& b) {
    if (a.kind_ != b.kind_ || a.object_ != b.object_ || a.token_ != b.token_) return false;
    // Same kind, so both keys carry the same comparison.
    return a.fnEqual_ == nullptr || a.fnEqual_(a.fn_.data(), b.fn_.data());
  }

  // The member function is left out: keys that differ only in it just share a bucket.
  std::size_t Hash() const {
    std::size_t h = kind_.hash_code();
    h ^= std::hash<const void*>{}(object_) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<std::uint64_t>{}(token_) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
  }

 private:
  static constexpr std::size_t kFnStorage = 2 * sizeof(void*);

  explicit ListenerKey(std::type_index kind) : kind_(kind) {}

  // Member pointers of one type compare with ==; their bytes are only a copy to compare from.
  template <class MemberFn>
  static bool EqualMembers(const std::byte* a, const std::byte* b) {
    MemberFn fa;
    MemberFn fb;
    std::memcpy(&fa, a, sizeof fa);
    std::memcpy(&fb, b, sizeof fb);
    return fa == fb;
  }

  std::type_index kind_;  // typeid(ListenerToken) for tokens, else the member pointer's type
  const void* object_ = nullptr;
  std::uint64_t token_ = 0;
  std::array<std::byte, kFnStorage> fn_{};
  bool (*fnEqual_)(const std::byte*, const std::byte*) = nullptr;
};

struct ListenerKeyHash {
  std::size_t operator()(const ListenerKey& key) const { return key.Hash(); }
};

}  // namespace KXUnity::Events
