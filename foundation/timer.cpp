/*
 * Finds or makes the single host component that survives scene loads, and starts stopwatches on
 * it.
 */
#include "foundation/timer.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/object.h"

namespace KorvixGames {

Timer* Timer::SharedHost() {
  // The handle yields null before the first call and once its component is gone; a new host is
  // then made.
  if (Timer* host = sharedHost.Get()) return host;
  engine::GameObject* holder = engine::GameObject::Create("TimerHost");
  if (holder == nullptr) return nullptr;
  engine::Object::DontDestroyOnLoad(holder);
  Timer* host = holder->AddComponent<Timer>();
  sharedHost = host;
  return host;
}

std::shared_ptr<StopWatch> Timer::RunWithDelay(float time, std::function<void()> callback, int repetitions) {
  return StopWatch::Create(SharedHost(), time, std::move(callback), repetitions);
}

}  // namespace KorvixGames
