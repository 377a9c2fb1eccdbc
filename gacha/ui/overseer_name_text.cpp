/*
 * Makes a text key from the overseer's Name for TextLocalize to translate.
 */
#include "gacha/ui/overseer_name_text.h"

#include "engine/text_format.h"

namespace Plumvale2::Gacha::UI {

void OverseerNameText::OverseerInfoObjectUpdated() {
  if (auto* t = text.Get()) t->SetKey(engine::Format(LocalizationKeyFormat, Info()->Name()));
}

}  // namespace Plumvale2::Gacha::UI
