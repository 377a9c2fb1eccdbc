/*
 * Gives each action built from a plain callable a fresh token as its key, which its copies then
 * share.
 */
#include "startup/back_key_action.h"

#include <utility>

#include "foundation/listener_token.h"

namespace Plumvale2 {

// An empty callback gets no key, so it compares equal to a default-constructed action.
BackKeyAction::BackKeyAction(std::function<void()> callback) : callback_(std::move(callback)) {
  if (callback_) key_ = KXUnity::Events::ListenerKey::FromToken(KXUnity::Events::ListenerToken::Next());
}

}  // namespace Plumvale2
