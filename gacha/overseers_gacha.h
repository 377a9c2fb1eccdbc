#pragma once

#include <memory>
#include <string>

#include "engine/date_time.h"
#include "engine/random.h"
#include "gacha/gacha_box_config.h"
#include "gacha/gacha_entry_kinds.h"
#include "gacha/i_overseers_gacha.h"
#include "overseers/i_overseer_service.h"
#include "startup/i_scene_loader.h"
#include "storage/i_persistent_data.h"

namespace Plumvale2::Gacha {

// The game's gacha: counts the draws of each kind, draws every tenth one of a kind from a box of
// its own, grants the drawn token, reports it and asks for the "Gacha" cut-scene.
//
// A draw's writes (its counter in the key-value store, the overseer's row) reach the game
// database in one request. A caller paying for the draw opens a OneRequestScope around it, so
// its debit joins the same request.
class OverseersGacha final : public IOverseersGacha {
 public:
  static constexpr const char* kFreeBoxPath = "Configs/Gacha/Boxes/Free/GachaBoxFree";
  static constexpr const char* kTenthFreeBoxPath = "Configs/Gacha/Boxes/FreeTenth/GachaBoxFreeTenth";
  static constexpr const char* kCommonBoxPath = "Configs/Gacha/Boxes/Common/GachaBoxCommon";
  static constexpr const char* kTenthCommonBoxPath = "Configs/Gacha/Boxes/CommonTenth/GachaBoxCommonTenth";
  static constexpr const char* kFreeGachaCountKey = "FreeGachaCount";
  static constexpr const char* kCommonGachaCountKey = "CommonGachaCount";
  static constexpr const char* kLastFreeGachaGetKey = "last-free-gacha-get";
  static constexpr const char* kGachaSceneName = "Gacha";
  // Every draw whose number is a multiple of this uses the kind's tenth box.
  static constexpr int kTenthDrawPeriod = 10;

  struct Boxes {
    GachaSystem::GachaBoxConfig freeBox;
    GachaSystem::GachaBoxConfig tenthFreeBox;
    GachaSystem::GachaBoxConfig commonBox;
    GachaSystem::GachaBoxConfig tenthCommonBox;
  };

  // Over the key-value store, the overseer service and the scene loader of the service locator,
  // with the boxes of the resources and the process-wide random source.
  static std::shared_ptr<OverseersGacha> Create();
  // The same over the given services; the boxes are loaded with entries granting through
  // `overseerService`.
  static std::shared_ptr<OverseersGacha> Create(std::shared_ptr<KorvixGames::IPersistentData> persistentData,
                                                std::shared_ptr<OverseerService::IOverseerService> overseerService,
                                                std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
                                                engine::Random& random = engine::Random::Default());
  // The same over the given boxes. Every box is checked first: each group holds entries, no
  // weight is negative, one weighs above 0, and every entry is an OverseerTokenGachaResultEntry
  // naming an overseer of the collection. Otherwise it throws std::runtime_error naming the box
  // and the group, and nothing is stored. Then the counters are read ("FreeGachaCount",
  // "CommonGachaCount", 0 when absent) and "last-free-gacha-get" is read (the smallest date when
  // absent) and written back, so the key exists from the first start on. Null services throw
  // std::invalid_argument.
  static std::shared_ptr<OverseersGacha> Create(std::shared_ptr<KorvixGames::IPersistentData> persistentData,
                                                std::shared_ptr<OverseerService::IOverseerService> overseerService,
                                                std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader, Boxes boxes,
                                                engine::Random& random = engine::Random::Default());

  // The four boxes of the resources. Throws as GachaBoxConfig::Load does.
  static Boxes LoadBoxes(const GachaSystem::GachaEntryKinds& kinds);

  // Opens "Gacha" additively with GachaSceneArguments {overseerId, isFree}. While a "Gacha" is
  // open or loading, the cut-scene waits its turn instead: queued cut-scenes open one after
  // another, each once the one before has closed, each on its own record. The queue belongs to
  // the current runtime.
  static void DisplayGachaCutscene(std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader, bool isFree,
                                   const std::string& overseerId);
  // A "Gacha" is open, loading, or waiting its turn.
  static bool IsCutsceneOpenOrQueued(const SceneManagement::ISceneLoader& sceneLoader);

  OverseersGacha(const OverseersGacha&) = delete;
  OverseersGacha& operator=(const OverseersGacha&) = delete;

  void DrawCommonGacha(const std::string& source) override;
  void DrawFreeGacha(const std::string& source) override;
  engine::DateTime LastFreeGachaGet() const override { return lastFreeGachaGet; }
  void SetLastFreeGachaGet(const engine::DateTime& value) override;

  int FreeGachaCount() const { return freeGachaCount; }
  int CommonGachaCount() const { return commonGachaCount; }

 private:
  OverseersGacha(int freeGachaCount, int commonGachaCount, Boxes boxes,
                 std::shared_ptr<KorvixGames::IPersistentData> persistentData,
                 std::shared_ptr<OverseerService::IOverseerService> overseerService,
                 std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader, engine::Random& random);

  // Counts one more draw of a kind and stores the count under `key`; the new count.
  int CountDraw(int& count, const char* key);
  void DrawFromBox(GachaSystem::GachaBoxConfig& box, bool isFree, const std::string& source);

  int freeGachaCount;
  int commonGachaCount;
  GachaSystem::GachaBoxConfig freeBox;
  GachaSystem::GachaBoxConfig tenthFreeBox;
  GachaSystem::GachaBoxConfig commonBox;
  GachaSystem::GachaBoxConfig tenthCommonBox;
  std::shared_ptr<KorvixGames::IPersistentData> persistentData;
  engine::DateTime lastFreeGachaGet;
  std::shared_ptr<OverseerService::IOverseerService> overseerService;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  engine::Random* random;
};

}  // namespace Plumvale2::Gacha
