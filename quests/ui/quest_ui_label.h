#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace Plumvale2::Localization {
class ILocalization;
}

namespace Plumvale2::GameQuests::UI {

// A fixed label of the quest screens: the key's text in the current language, redrawn when the
// language changes. Without a localization service the key itself shows.
class QuestUiLabel final : public engine::Component {
 public:
  QuestUiLabel(engine::Text* text, std::string key, std::shared_ptr<Localization::ILocalization> localization);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();

  engine::Handle<engine::Text> text;
  std::string key;
  std::shared_ptr<Localization::ILocalization> localization;
  engine::Subscription languageChange;
};

}  // namespace Plumvale2::GameQuests::UI
