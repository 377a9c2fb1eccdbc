/*
 * Makes a text key from the overseer's Description and leaves the translation to TextLocalize.
 */
#include "gacha/ui/overseer_description_text.h"

#include "engine/text_format.h"

namespace Plumvale2::Gacha::UI {

void OverseerDescriptionText::OverseerInfoObjectUpdated() {
  if (auto* t = text.Get()) t->SetKey(engine::Format(LocalizationKeyFormat, Info()->Description()));
}

}  // namespace Plumvale2::Gacha::UI
