/*
 * Runs the free and common overseer draws, from checked boxes to granted token, analytics event
 * and cut-scene. Create loads or takes four boxes, refuses a box with problems, and restores the
 * two counters and the last free date from the store. A draw counts first, lets the count choose
 * between the normal and the tenth box, and then picks, which grants the token. Cut-scenes open
 * one at a time: those that come while one is showing wait in a queue shared by all instances,
 * emptied in order by a runtime hook.
 */
#include "gacha/overseers_gacha.h"

#include <deque>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "foundation/game_services.h"
#include "gacha/gacha_scene_arguments.h"
#include "gacha/overseer_token_gacha_result_entry.h"
#include "overseers/overseer_analytics.h"
#include "storage/one_request_scope.h"

namespace Plumvale2::Gacha {
namespace {

using GachaSystem::GachaBoxConfig;

// The problems of one box for the overseer gacha: those of the library, and entries that grant
// no token of a known overseer.
std::vector<std::string> BoxProblems(const GachaBoxConfig& box,
                                     const OverseerService::IOverseerCollection& collection) {
  std::vector<std::string> problems = box.Validate();
  // A wrong id would otherwise show up only in a draw that happens to pick it.
  for (std::size_t g = 0; g < box.ResultGroups.size(); ++g) {
    const auto& entries = box.ResultGroups[g].ResultEntries;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      if (!entries[e]) continue;  // reported by Validate
      const std::string name = "group " + std::to_string(g) + ", entry " + std::to_string(e);
      const auto token = std::dynamic_pointer_cast<OverseerTokenGachaResultEntry>(entries[e]);
      if (!token)
        problems.push_back(name + " is not an " + OverseerTokenGachaResultEntry::kKindName);
      else if (!collection[token->OverseerId])
        problems.push_back(name + " names \"" + token->OverseerId + "\", which is not an overseer of the collection");
    }
  }
  return problems;
}

void Check(const GachaBoxConfig& box, const char* slot, const char* path,
           const OverseerService::IOverseerCollection& collection) {
  const auto problems = BoxProblems(box, collection);
  if (problems.empty()) return;
  std::string text = std::string("OverseersGacha: the box ") + slot + " (" + path + ") cannot be drawn from: ";
  for (std::size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : "") + problems[i];
  throw std::runtime_error(text);
}

// A negative count would also upset the choice of box: a stored -1 would become 0 at the next
// draw, and 0 is a multiple of any period, so the tenth box would come up. The stored value stays
// until CountDraw overwrites it.
int ReadCount(const KorvixGames::IPersistentData& store, const char* key) {
  const int count = store.GetValue<int>(key, 0);
  if (count >= 0) return count;
  engine::Log::Warning(std::string("OverseersGacha: the stored \"") + key + "\" is negative (" + std::to_string(count) +
                       "); counting from 0");
  return 0;
}

}  // namespace

std::shared_ptr<OverseersGacha> OverseersGacha::Create() {
  return Create(ServiceLocator::GameServices::RequireShared<KorvixGames::IPersistentData>(),
                ServiceLocator::GameServices::RequireShared<OverseerService::IOverseerService>(),
                ServiceLocator::GameServices::RequireShared<SceneManagement::ISceneLoader>());
}

std::shared_ptr<OverseersGacha> OverseersGacha::Create(
    std::shared_ptr<KorvixGames::IPersistentData> persistentData,
    std::shared_ptr<OverseerService::IOverseerService> overseerService,
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader, engine::Random& random) {
  if (!overseerService) throw std::invalid_argument("OverseersGacha: no overseer service");
  GachaSystem::GachaEntryKinds kinds;
  OverseerTokenGachaResultEntry::Register(kinds, overseerService);
  // `kinds` holds its own reference to the service, so LoadBoxes works whether it runs before or
  // after the arguments are moved.
  return Create(std::move(persistentData), std::move(overseerService), std::move(sceneLoader), LoadBoxes(kinds),
                random);
}

std::shared_ptr<OverseersGacha> OverseersGacha::Create(
    std::shared_ptr<KorvixGames::IPersistentData> persistentData,
    std::shared_ptr<OverseerService::IOverseerService> overseerService,
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader, Boxes boxes, engine::Random& random) {
  if (!persistentData) throw std::invalid_argument("OverseersGacha: no key-value store");
  if (!overseerService) throw std::invalid_argument("OverseersGacha: no overseer service");
  if (!sceneLoader) throw std::invalid_argument("OverseersGacha: no scene loader");
  if (!overseerService->OverseerAnalytics()) throw std::invalid_argument("OverseersGacha: no overseer analytics");
  const auto collection = overseerService->OverseerCollection();
  if (!collection) throw std::invalid_argument("OverseersGacha: no overseer collection");
  // Checked before anything is stored, so a faulty box changes nothing.
  Check(boxes.freeBox, "freeBox", kFreeBoxPath, *collection);
  Check(boxes.tenthFreeBox, "tenthFreeBox", kTenthFreeBoxPath, *collection);
  Check(boxes.commonBox, "commonBox", kCommonBoxPath, *collection);
  Check(boxes.tenthCommonBox, "tenthCommonBox", kTenthCommonBoxPath, *collection);

  const int freeCount = ReadCount(*persistentData, kFreeGachaCountKey);
  const int commonCount = ReadCount(*persistentData, kCommonGachaCountKey);
  const auto lastFree = persistentData->GetValue<engine::DateTime>(kLastFreeGachaGetKey, engine::DateTime::MinValue());
  std::shared_ptr<OverseersGacha> gacha(new OverseersGacha(freeCount, commonCount, std::move(boxes),
                                                           std::move(persistentData), std::move(overseerService),
                                                           std::move(sceneLoader), random));
  // Sets the field and writes the date back, so the key exists even when there was none: then it
  // holds the smallest date.
  gacha->SetLastFreeGachaGet(lastFree);
  return gacha;
}

OverseersGacha::Boxes OverseersGacha::LoadBoxes(const GachaSystem::GachaEntryKinds& kinds) {
  // The order must follow the members of Boxes. All four have one type, so a swap would still
  // compile.
  return Boxes{GachaBoxConfig::Load(kFreeBoxPath, kinds), GachaBoxConfig::Load(kTenthFreeBoxPath, kinds),
               GachaBoxConfig::Load(kCommonBoxPath, kinds), GachaBoxConfig::Load(kTenthCommonBoxPath, kinds)};
}

// Keeps only a pointer to `random`, so the generator has to outlive this object.
OverseersGacha::OverseersGacha(int freeGachaCount, int commonGachaCount, Boxes boxes,
                               std::shared_ptr<KorvixGames::IPersistentData> persistentData,
                               std::shared_ptr<OverseerService::IOverseerService> overseerService,
                               std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader, engine::Random& random)
    : freeGachaCount(freeGachaCount),
      commonGachaCount(commonGachaCount),
      freeBox(std::move(boxes.freeBox)),
      tenthFreeBox(std::move(boxes.tenthFreeBox)),
      commonBox(std::move(boxes.commonBox)),
      tenthCommonBox(std::move(boxes.tenthCommonBox)),
      persistentData(std::move(persistentData)),
      overseerService(std::move(overseerService)),
      sceneLoader(std::move(sceneLoader)),
      random(&random) {}

namespace {

// Cut-scenes waiting for the open one to close. It lives in a hook of the runtime that made it,
// which opens the next one on the first frame without a "Gacha" and goes when the queue is empty
// (or with its runtime).
struct CutsceneQueue {
  // Holds a share of its loader, since the instance that drew may be gone when its turn comes.
  struct Pending {
    std::shared_ptr<SceneManagement::ISceneLoader> loader;
    bool isFree;
    std::string overseerId;
  };
  std::deque<Pending> pending;
  engine::Runtime::HookId hook = 0;
};

// Weak because the hook's lambda owns the queue: when the runtime drops the hook, the queue ends
// and the next caller that has to wait makes a new one.
std::weak_ptr<CutsceneQueue>& CurrentQueue() {
  static std::weak_ptr<CutsceneQueue> queue;
  return queue;
}

// The record is stored at the load request and dropped at the unload, so it marks a cut-scene
// that is still on its way as well as one that is open.
bool IsOpenOrLoading(const SceneManagement::ISceneLoader& loader) {
  return loader.GetSceneArguments(OverseersGacha::kGachaSceneName) || loader.IsSceneLoaded(OverseersGacha::kGachaSceneName);
}

void Open(SceneManagement::ISceneLoader& loader, bool isFree, const std::string& overseerId) {
  auto args = std::make_shared<GachaSceneArguments>();
  args->IsFree = isFree;
  args->OverseerId = overseerId;
  loader.LoadScene(OverseersGacha::kGachaSceneName, engine::LoadMode::Additive, std::move(args));
}

// Opens at most one cut-scene per call. Once it is requested, the check on the loader holds the
// rest back until it closes.
void OpenNextWhenFree(CutsceneQueue& queue) {
  if (queue.pending.empty()) return;
  auto& next = queue.pending.front();
  if (IsOpenOrLoading(*next.loader)) return;
  // Moved out before pop_front destroys the element that `next` refers to.
  const auto pending = std::move(next);
  queue.pending.pop_front();
  Open(*pending.loader, pending.isFree, pending.overseerId);
  if (queue.pending.empty()) {
    // Cleared so that a later call makes a new queue and hook instead of adding to a queue whose
    // hook is gone.
    CurrentQueue().reset();
    // The hook's lambda owns the queue, so removing it may destroy `queue`; nothing may touch it
    // after this.
    if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->RemovePhaseHook(queue.hook);
  }
}

}  // namespace

// Take three draws in one frame with nothing showing: the first opens its cut-scene directly, the
// second makes the queue and its hook, and the third joins the queue. They are then shown in the
// order of the draws.
void OverseersGacha::DisplayGachaCutscene(std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader, bool isFree,
                                          const std::string& overseerId) {
  if (!sceneLoader) {
    engine::Log::Error("OverseersGacha: there is no scene loader; the cut-scene of " + overseerId + " is not shown.");
    return;
  }
  auto queue = CurrentQueue().lock();
  // A waiting cut-scene keeps its turn: between one closing and the hook's next call the scene is
  // free, but a newcomer must not overtake.
  if (!IsOpenOrLoading(*sceneLoader) && (!queue || queue->pending.empty())) {
    Open(*sceneLoader, isFree, overseerId);
    return;
  }
  if (!queue) {
    engine::Runtime* runtime = engine::Runtime::Require("OverseersGacha");
    // Without a runtime nothing would ever open a queued cut-scene, so it is dropped. In a draw
    // the token has been granted by then.
    if (!runtime) return;
    queue = std::make_shared<CutsceneQueue>();
    queue->hook = runtime->AddPhaseHook(engine::Runtime::Phase::Input, [queue] { OpenNextWhenFree(*queue); });
    CurrentQueue() = queue;
  }
  queue->pending.push_back({std::move(sceneLoader), isFree, overseerId});
}

// Counts waiting cut-scenes too, so the gap between two of them does not look like the end.
bool OverseersGacha::IsCutsceneOpenOrQueued(const SceneManagement::ISceneLoader& sceneLoader) {
  const auto queue = CurrentQueue().lock();
  return IsOpenOrLoading(sceneLoader) || (queue && !queue->pending.empty());
}

void OverseersGacha::SetLastFreeGachaGet(const engine::DateTime& value) {
  lastFreeGachaGet = value;
  persistentData->SetValue(kLastFreeGachaGetKey, value);
}

// Updates the member and the store and returns the count with this draw included, so a first draw
// gets 1.
int OverseersGacha::CountDraw(int& count, const char* key) {
  // A count at the top of its range stays there rather than overflow.
  if (count < std::numeric_limits<int>::max()) ++count;
  persistentData->SetValue(key, count);
  return count;
}

void OverseersGacha::DrawFreeGacha(const std::string& source) {
  // The counter and the drawn token reach the file together: a kill keeps both or neither.
  const KorvixGames::Database::OneRequestScope oneRequest;
  const int count = CountDraw(freeGachaCount, kFreeGachaCountKey);
  engine::Log::Info("freeGachaCount: " + std::to_string(count));
  // The count already includes this draw, so the tenth box is used when it reaches
  // kTenthDrawPeriod and at each multiple after that.
  DrawFromBox(count % kTenthDrawPeriod == 0 ? tenthFreeBox : freeBox, true, source);
}

void OverseersGacha::DrawCommonGacha(const std::string& source) {
  // The counter and the drawn token reach the file together: a kill keeps both or neither.
  const KorvixGames::Database::OneRequestScope oneRequest;
  const int count = CountDraw(commonGachaCount, kCommonGachaCountKey);
  engine::Log::Info("commonGachaCount: " + std::to_string(count));
  DrawFromBox(count % kTenthDrawPeriod == 0 ? tenthCommonBox : commonBox, false, source);
}

void OverseersGacha::DrawFromBox(GachaBoxConfig& box, bool isFree, const std::string& source) {
  // Grants the token: the picked entry's hook.
  const auto result = box.GetBoxResult(*random);
  const auto token = std::dynamic_pointer_cast<OverseerTokenGachaResultEntry>(result.Entry);
  // Create let only such entries in.
  if (!token) throw std::logic_error("OverseersGacha: a draw picked an entry that grants no overseer token");
  // Logged and shown after the hook has granted the token, so a cut-scene that cannot be shown
  // costs no prize.
  overseerService->OverseerAnalytics()->LogGachaCollected(source, token->OverseerId);
  DisplayGachaCutscene(sceneLoader, isFree, token->OverseerId);
}

}  // namespace Plumvale2::Gacha
