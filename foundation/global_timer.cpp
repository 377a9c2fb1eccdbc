/*
 * Passes the engine's frame time, narrowed to float, to OnUpdate's listeners.
 */
#include "foundation/global_timer.h"

#include "engine/time.h"

namespace Plumvale2::Timer {

void GlobalTimer::Update() { OnUpdate.Invoke(static_cast<float>(engine::Time::DeltaTime())); }

}  // namespace Plumvale2::Timer
