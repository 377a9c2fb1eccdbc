#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace KorvixGames::Firebase::Analytics::Wrappers {
class FirebaseAnalytics;
}

namespace Plumvale2 {

// Shows the analytics user id ("User ID: <id>"), once the analytics backend is registered and
// whenever it changes. An empty id or "INVALID" clears the label.
class UserIdText : public engine::Component {
 public:
  static constexpr const char* kPrefix = "User ID: ";
  static constexpr const char* kInvalidId = "INVALID";

  void SetUserIdText(engine::Text* text) { userIdText = text; }

 protected:
  // Looks for the backend once per frame until it is found.
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(const std::string& id);

  engine::Handle<engine::Text> userIdText;
  std::shared_ptr<KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics> analytics;
  engine::Subscription userIdChanged;
  bool initialized = false;
};

}  // namespace Plumvale2
