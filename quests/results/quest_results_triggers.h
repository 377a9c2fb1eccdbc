#pragma once

#include <optional>
#include <string_view>

namespace Plumvale2::GameQuests::QuestResults {

// The results the game knows; a result entry's ResultCommand holds one of these names.
enum class QuestResultsTriggers { AppReview = 0, OpenBreakingNews = 1, FamePoints = 2, Default = 3 };

// The member of that exact (case-sensitive) name; nullopt for any other text.
std::optional<QuestResultsTriggers> ParseQuestResultsTrigger(std::string_view name);

}  // namespace Plumvale2::GameQuests::QuestResults
