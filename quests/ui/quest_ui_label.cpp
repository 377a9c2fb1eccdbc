/*
 * Draws a key's text once on Awake and again through Refresh at each language change, falling back
 * to the bare key without a localization service.
 */
#include "quests/ui/quest_ui_label.h"

#include <utility>

#include "localization/i_localization.h"

namespace Plumvale2::GameQuests::UI {

QuestUiLabel::QuestUiLabel(engine::Text* text, std::string key,
                           std::shared_ptr<Localization::ILocalization> localization)
    : text(text), key(std::move(key)), localization(std::move(localization)) {}

void QuestUiLabel::Awake() {
  if (localization) languageChange = localization->OnLanguageChange().Add([this] { Refresh(); });
  Refresh();
}

// The handler captures `this`, so it must not outlive the label.
void QuestUiLabel::OnDestroy() { languageChange.Reset(); }

void QuestUiLabel::Refresh() {
  if (auto* t = text.Get()) t->SetText(localization ? localization->Get(key) : key);
}

}  // namespace Plumvale2::GameQuests::UI
