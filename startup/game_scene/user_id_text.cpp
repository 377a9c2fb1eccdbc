/*
 * Looks for the analytics service frame by frame, shows its current id, then lets change events
 * drive the label.
 */
#include "startup/game_scene/user_id_text.h"

#include "foundation/game_services.h"
#include "services/analytics/firebase_analytics.h"

namespace Plumvale2 {

using KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics;

void UserIdText::Update() {
  if (initialized) return;
  analytics = ServiceLocator::GameServices::GetService<FirebaseAnalytics>();
  // The flag stays false here, so the next frame tries again.
  if (!analytics) return;
  Show(analytics->GetUserId());
  // A handle, not a raw pointer, is captured so the callback can test whether the component still
  // exists.
  const engine::Handle<UserIdText> self = this;
  userIdChanged = analytics->OnUserIdChanged().Add([self](std::string id) {
    if (self) self->Show(id);
  });
  initialized = true;
}

void UserIdText::OnDestroy() { userIdChanged.Reset(); }

void UserIdText::Show(const std::string& id) {
  engine::Text* text = userIdText.Get();
  if (text == nullptr) return;
  text->SetText(id.empty() || id == kInvalidId ? "" : kPrefix + id);
}

}  // namespace Plumvale2
