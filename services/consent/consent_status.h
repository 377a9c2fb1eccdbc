#pragma once

namespace KorvixGames {

// The answer to the game's own consent popup, as stored.
enum class ConsentStatus { NotAnswered = 0, Agreed = 1, Refused = 2 };

}  // namespace KorvixGames
