/*
 * Lends out copies of configured templates and takes them back, with everything kept in one static
 * state. Start loads the configuration, InitPool fills the pools with inactive copies, GetFromPool
 * hands out a free one and SendBackToPool frees it again. A copy is free simply by being inactive;
 * there is no separate record of lent copies. An elastic pool may grow past its configured amount,
 * and a repeating clean-up shrinks it again.
 */
#include "tree_view/pool/object_pool.h"

#include <map>
#include <optional>
#include <set>
#include <stop_token>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/rigidbody_2d.h"
#include "engine/runtime.h"
#include "engine/task.h"
#include "engine/templates.h"
#include "tree_view/pool/object_pool_config.h"

namespace Plumvale2::Tools::ObjectPool {
namespace {

using engine::GameObject;
using engine::Handle;

// objectsMap says which templates may be pooled and how many copies each keeps; pooledObjects
// holds the copies themselves. The std::less<> comparators allow lookups by string_view.
struct State {
  engine::Runtime* installedOn = nullptr;
  Handle<ObjectPool> instance;
  std::map<std::string, ObjectPoolEntry, std::less<>> objectsMap;
  // Copies of each template, oldest first; only filled by InitPool.
  std::map<std::string, std::vector<Handle<GameObject>>, std::less<>> pooledObjects;
  bool isElasticPool = true;
  float cleanupTimeRate = 0.1f;
  std::optional<ObjectPoolConfig> configOverride;
  // Keys of errors already logged, such as "full:" plus the template name.
  std::set<std::string, std::less<>> reported;
};

State& S() {
  static State state;
  return state;
}

// Ties the state to the current runtime: the hook's guard goes with the runtime and forgets it,
// so copies of an ended runtime are never handed out.
void Install() {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr || S().installedOn == runtime) return;
  S() = State{};
  // Marks the runtime as known, so later calls return early and keep the state.
  S().installedOn = runtime;
  struct Guard {
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { S() = State{}; }
  };
  auto guard = std::make_shared<Guard>();
  // The hook's body is empty; its capture is what keeps the guard alive.
  runtime->AddPhaseHook(engine::Runtime::Phase::Render, [guard] {});
}

void ReportOnce(const std::string& key, const std::string& message) {
  // insert reports whether the key is new, so a request that fails every frame logs only once.
  if (S().reported.insert(key).second) engine::Log::Error("ObjectPool: " + message);
}

// Forgets copies destroyed from outside, so the lists only hold copies that can be handed out.
void DropDestroyed(std::vector<Handle<GameObject>>& copies) {
  std::erase_if(copies, [](const Handle<GameObject>& h) { return h.Get() == nullptr; });
}

GameObject* MakeCopy(const std::string& name) {
  GameObject* copy = engine::Templates::Instantiate(name);
  if (copy == nullptr) ReportOnce("build:" + name, "template '" + name + "' could not be built");
  return copy;
}

engine::Task<void> CleanupLoop(std::stop_token token) {
  for (;;) {
    ObjectPool::CleanupPass();
    // The rate is read anew each round. As a pass removes at most one copy per template, five free
    // surplus copies take five passes.
    co_await engine::Delay(S().cleanupTimeRate, engine::TimeKind::Scaled, token);
  }
}

}  // namespace

void ObjectPool::UseConfigForTests(const ObjectPoolConfig& config) {
  // Installs first, so that the Install in Start finds the same runtime and does not wipe the
  // override. Call this before Start, which reads it.
  Install();
  S().configOverride = config;
}

void ObjectPool::Start() {
  Install();
  State& s = S();
  // The first live component stays in charge; a second one changes nothing.
  if (s.instance) return;
  // Set before loading, so the component is registered even when the configuration fails to load.
  s.instance = this;
  s.objectsMap.clear();
  ObjectPoolConfig config;
  try {
    config = s.configOverride ? *s.configOverride : ObjectPoolConfig::Load();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ObjectPool: ") + e.what() + "; the pool stays empty");
    return;
  }
  s.isElasticPool = config.IsElasticPool;
  s.cleanupTimeRate = config.CleanupTimeRate;
  for (const ObjectPoolEntry& entry : config.ObjectList) {
    if (!engine::Templates::IsRegistered(entry.Prefab)) {
      engine::Log::Error("ObjectPool: ObjectPoolConfig names template '" + entry.Prefab +
                         "', which is not registered; it is left out");
      continue;
    }
    // emplace keeps the first entry when a template is listed twice; the later amount is ignored.
    s.objectsMap.emplace(entry.Prefab, entry);
  }
}

void ObjectPool::OnDestroy() {
  // Only the registered component clears the handle, so destroying a duplicate leaves the first in
  // place.
  if (S().instance.Get() == this) S().instance = nullptr;
}

// Fills from objectsMap, so Start must have run; before that there is nothing to fill.
void ObjectPool::InitPool() {
  Install();
  State& s = S();
  s.pooledObjects.clear();
  for (const auto& [name, entry] : s.objectsMap) {
    // Creates the list even for an amount of 0 or a failed build; GetFromPool treats a missing
    // list as an unfilled pool.
    auto& copies = s.pooledObjects[name];
    for (int i = 0; i < entry.PooledAmount; ++i) {
      GameObject* copy = MakeCopy(name);
      // One failed build ends the filling for this template only; the others still get their
      // copies.
      if (copy == nullptr) break;
      copy->SetActive(false);
      copies.emplace_back(copy);
    }
  }
  // A fixed pool never grows past its amount and needs no clean-up. The loop runs in the
  // component's routines, hence the need for a live instance.
  if (s.isElasticPool) {
    if (ObjectPool* instance = s.instance.Get())
      instance->Routines().Start(&CleanupLoop);
    else
      engine::Log::Error("ObjectPool: InitPool before the pool component started; no clean-up runs");
  }
}

// With returnActive false the copy still counts as free until the caller activates it, so activate
// it before asking for another.
GameObject* ObjectPool::GetFromPool(std::string_view templateName, bool returnActive) {
  State& s = S();
  const std::string name(templateName);
  auto list = s.pooledObjects.find(templateName);
  auto entry = s.objectsMap.find(templateName);
  if (list == s.pooledObjects.end() || entry == s.objectsMap.end()) {
    ReportOnce("missing:" + name, "template '" + name + "' is not configured in ObjectPoolConfig (or the pool is not filled)");
    return nullptr;
  }
  auto& copies = list->second;
  // Must come before the loop, which uses each handle's object without a null check.
  DropDestroyed(copies);
  for (const Handle<GameObject>& copy : copies) {
    GameObject* go = copy.Get();
    // A copy waiting for its destruction can still be reached through its handle, but must not be
    // lent out.
    if (go->IsDestroyPending() || go->ActiveSelf()) continue;
    go->SetActive(returnActive);
    return go;
  }
  // A fixed pool keeps its configured size, also after copies were destroyed from outside.
  if (!s.isElasticPool && copies.size() >= static_cast<std::size_t>(entry->second.PooledAmount)) {
    ReportOnce("full:" + name, "the fixed pool of '" + name + "' has no free copy");
    return nullptr;
  }
  // Reached by an elastic pool with no free copy, or by a fixed pool that lost one: with an amount
  // of 3 and 2 copies left, one is built.
  GameObject* copy = MakeCopy(name);
  if (copy == nullptr) return nullptr;
  copy->SetActive(returnActive);
  copies.emplace_back(copy);
  return copy;
}

void ObjectPool::SendBackToPool(GameObject* object) {
  if (object == nullptr) return;
  if (auto* body = object->GetComponent<engine::Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    // GetFromPool does not set the type back, so whoever needs a dynamic body sets it after taking
    // the copy.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  }
  object->SetParent(nullptr);
  // This is what makes the copy free for the next GetFromPool.
  object->SetActive(false);
}

void ObjectPool::CleanupPass() {
  State& s = S();
  for (auto& [name, copies] : s.pooledObjects) {
    DropDestroyed(copies);
    const auto entry = s.objectsMap.find(name);
    // Copies in use count as well: with an amount of 2 and 5 copies, 3 are surplus. If none is
    // free, the next pass tries again.
    if (entry == s.objectsMap.end() || copies.size() <= static_cast<std::size_t>(entry->second.PooledAmount)) continue;
    for (auto it = copies.begin(); it != copies.end(); ++it) {
      GameObject* go = it->Get();
      if (go->IsDestroyPending() || go->ActiveSelf()) continue;
      engine::Object::Destroy(go);
      // Erasing invalidates the iterator, so the loop has to end here. Taking the copy off the
      // list at once also keeps it out of later counts.
      copies.erase(it);
      break;
    }
  }
}

// Logs on every call, unlike ReportOnce, and returns the missing names in the order given, repeats
// included.
std::vector<std::string> ObjectPool::CheckConfigured(const std::vector<std::string>& wanted, std::string_view who) {
  std::vector<std::string> missing;
  for (const std::string& name : wanted) {
    if (IsConfigured(name)) continue;
    engine::Log::Error(std::string(who) + ": template '" + name + "' is not configured in ObjectPoolConfig");
    missing.push_back(name);
  }
  return missing;
}

// Looks at the configuration only, so it can be true before InitPool has made a single copy.
bool ObjectPool::IsConfigured(std::string_view templateName) { return S().objectsMap.contains(templateName); }

// Counts lent and free copies alike; an unknown name or an unfilled pool gives 0.
std::size_t ObjectPool::CopyCount(std::string_view templateName) {
  auto it = S().pooledObjects.find(templateName);
  if (it == S().pooledObjects.end()) return 0;
  DropDestroyed(it->second);
  return it->second.size();
}

}  // namespace Plumvale2::Tools::ObjectPool
