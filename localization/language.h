#pragma once

#include <string>

#include "engine/application.h"

namespace KorvixGames::VellumLocalization {

// One entry of the languages map: a device language, the code of its string tables, and whether
// it is offered to the player.
struct Language {
  engine::SystemLanguage SystemLanguage = engine::SystemLanguage::English;
  std::string LanguageName;
  bool Active = false;
};

}  // namespace KorvixGames::VellumLocalization
