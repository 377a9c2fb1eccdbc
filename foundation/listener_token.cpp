/*
 * Hands out listener tokens from one process-wide atomic counter, starting at 1.
 */
#include "foundation/listener_token.h"

#include <atomic>

namespace KXUnity::Events {

ListenerToken ListenerToken::Next() {
  static std::atomic<std::uint64_t> last{0};
  return ListenerToken{++last};
}

}  // namespace KXUnity::Events
