#include "engine/tween_manager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace engine {
namespace {

struct State {
  std::vector<std::shared_ptr<Tween>> tweens;
  Runtime* runtime = nullptr;
  // Expires when the runtime drops its hooks, which happens when it is destroyed; a runtime
  // made later at the same address is then still told apart.
  std::weak_ptr<void> hookAlive;
};

State& GetState() {
  static State state;
  return state;
}

// Lives inside the phase hook, so it dies with the runtime that ran it.
struct HookLife {
  HookLife() = default;
  HookLife(const HookLife&) = delete;
  HookLife& operator=(const HookLife&) = delete;
  ~HookLife() {
    State& state = GetState();
    // Moved out first: a tween's closures may be freed only once the list is consistent.
    auto dropped = std::exchange(state.tweens, {});
    state.runtime = nullptr;
  }
};

}  // namespace

void TweenManager::EnsureHooked() {
  State& state = GetState();
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return;  // hooked when a runtime exists and the next tween is added
  if (runtime == state.runtime && !state.hookAlive.expired()) return;
  auto life = std::make_shared<HookLife>();
  state.runtime = runtime;
  state.hookAlive = life;
  runtime->AddPhaseHook(Runtime::Phase::Tweens, [life] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return;
  EnsureHooked();
  GetState().tweens.push_back(std::move(tween));
}

void TweenManager::Remove(const Tween* tween) {
  auto& tweens = GetState().tweens;
  std::erase_if(tweens, [tween](const auto& t) { return t.get() == tween; });
}

int TweenManager::KillTweensOf(Object* target, bool complete) {
  if (target == nullptr) return 0;
  const Handle<Object> wanted(target);
  int killed = 0;
  const auto snapshot = GetState().tweens;
  for (const auto& tween : snapshot) {
    if (!tween->IsActive() || !tween->hasTarget_ || !(tween->target_ == wanted)) continue;
    tween->Kill(complete);
    ++killed;
  }
  std::erase_if(GetState().tweens, [](const auto& t) { return !t->IsActive(); });
  return killed;
}

void TweenManager::KillAll(bool complete) {
  const auto snapshot = GetState().tweens;
  for (const auto& tween : snapshot) tween->Kill(complete);
  std::erase_if(GetState().tweens, [](const auto& t) { return !t->IsActive(); });
}

std::size_t TweenManager::ActiveCount() {
  const auto& tweens = GetState().tweens;
  return static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return t->IsActive(); }));
}

void TweenManager::Update(double deltaTime, double unscaledDeltaTime) {
  // A snapshot: tweens made by callbacks during the tick first play on the next one.
  const auto snapshot = GetState().tweens;
  for (const auto& tween : snapshot) {
    if (!tween->IsActive() || tween->inSequence_) continue;
    if (tween->TargetLost()) {
      tween->killed_ = true;
      continue;
    }
    if (tween->paused_) continue;
    const double dt = tween->unscaled_ ? unscaledDeltaTime : deltaTime;
    detail::RunGuarded([&] { tween->Step(dt, false); });
  }
  std::erase_if(GetState().tweens, [](const auto& t) { return !t->IsActive() || t->inSequence_; });
}

}  // namespace engine
