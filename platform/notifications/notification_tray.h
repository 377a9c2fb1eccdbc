#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace platform {

class LocalNotificationPlatform;

// The phone's notification tray as the stand-in shows it: a panel at the top of the window
// listing what arrived and was not cancelled, with a "Clear" button. It also polls the platform
// every frame, so due notifications fire while the game runs. Lives on the kept object
// "NotificationTray"; the panel "TrayPanel" is active only while the tray holds something, with
// "TrayHeader", "TrayEntry<i>Title" and "TrayEntry<i>Text" for entry i (oldest first) and the
// button "TrayClearButton".
class NotificationTray final : public engine::Component {
 public:
  static constexpr int kMaxShown = 5;

  // Builds the kept object with its panel; null without a runtime.
  static NotificationTray* Show(const std::shared_ptr<LocalNotificationPlatform>& platform);

  NotificationTray(std::weak_ptr<LocalNotificationPlatform> platform, engine::GameObject* panel,
                   engine::Button* clear);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void Clear();

  std::weak_ptr<LocalNotificationPlatform> platform;
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::Button> clearButton;
  std::vector<engine::Handle<engine::GameObject>> shown;
  int shownVersion = -1;
};

}  // namespace platform
