/*
 * Turns the check and its delay into one engine task, held in wait_.
 */
#include "foundation/conditional_awaiter.h"

#include "engine/awaitables.h"

namespace KorvixGames {

ConditionalAwaiter::ConditionalAwaiter(IsDoneCheck isDoneCheck, int doneCheckDelay)
    : wait_(engine::WaitUntil(std::move(isDoneCheck), doneCheckDelay)) {}

}  // namespace KorvixGames
