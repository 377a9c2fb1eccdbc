/*
 * Ties one localized label to the shared overseer holder, so that the label follows the overseer
 * set there.
 */
#pragma once

#include <string>

#include "engine/handle.h"
#include "localization/text_localize.h"
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::Gacha::UI {

// Shows the overseer's name: the key is LocalizationKeyFormat applied to its Name.
class OverseerNameText final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  OverseerNameText(OverseerService::UI::OverseerInfoObject* holder,
                   KorvixGames::VellumLocalization::UI::TextLocalize* text, std::string format = "{0}")
      : OverseerInfoObjectWatcher(holder), text(text), LocalizationKeyFormat(std::move(format)) {}

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  engine::Handle<KorvixGames::VellumLocalization::UI::TextLocalize> text;
  // With the default "{0}" the key is the Name itself; a format such as "{0}_short" would turn
  // "abc" into "abc_short".
  std::string LocalizationKeyFormat;
};

}  // namespace Plumvale2::Gacha::UI
