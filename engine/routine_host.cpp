#include "engine/routine_host.h"

namespace engine {
RoutineHost::~RoutineHost() { StopAll(); }
void RoutineHost::StopAll() {}
bool RoutineHost::HasRunning() const { return false; }
}  // namespace engine
