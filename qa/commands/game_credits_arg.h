/*
 * Lets commands take GameCredits as an argument by converting the member's name into the enum
 * value.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "economy/game_credits.h"
#include "qa/arg_types.h"

namespace Plumvale2::QATool {
// GameCredits as a command argument: by member name ("SC", "HC", "FameCurrency").
struct GameCreditsNames {
  static constexpr std::string_view kTypeName = "GameCredits";
  // The match is exact, so "SC" is found while "sc" gives nullopt. A new credit must join this
  // list to be accepted.
  static std::optional<GameEconomy::GameCredits> Parse(const std::string& name) {
    for (auto credit : {GameEconomy::GameCredits::SC, GameEconomy::GameCredits::HC, GameEconomy::GameCredits::FameCurrency})
      if (GameEconomy::GameCreditName(credit) == name) return credit;
    return std::nullopt;
  }
};
}  // namespace Plumvale2::QATool

// Must be visible wherever a command with a GameCredits parameter is registered.
template <>
struct QAToolsPanel::ArgTraits<GameEconomy::GameCredits>
    : QAToolsPanel::EnumArgTraits<GameEconomy::GameCredits, Plumvale2::QATool::GameCreditsNames> {};
