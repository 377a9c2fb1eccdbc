#pragma once

#include "features/little_bird/little_bird_services.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

namespace Plumvale2::LittleBird {

// The bird template "LittleBird": a root, and below it "Bird" (picture, collider, animator,
// LittleBirdGraphics) carrying "CargoSC" (a coin) or "CargoHC" (gems). The animator's triggers
// "HC" and "SC" start the flight: kFlightDistance world units to the right in kFlightSeconds of
// game time, bobbing, ending in "DestroyBird".
class LittleBirdTemplate {
 public:
  static constexpr const char* kTemplateName = "LittleBird";
  static constexpr const char* kBird = "Bird";
  static constexpr const char* kCargoSC = "CargoSC";
  static constexpr const char* kCargoHC = "CargoHC";
  static constexpr const char* kBirdSprite = "LittleBird/Bird";
  static constexpr const char* kCoinSprite = "Effects/Coin";
  static constexpr const char* kGemsSprite = "shop_hc_pack_small";
  static constexpr float kFlightSeconds = 8;
  static constexpr float kFlightDistance = 15;

  LittleBirdTemplate() = delete;

  // Registers the template with the current runtime; `random` must outlive it.
  static void Register(const LittleBirdServices& services, engine::Random& random);
  static void Build(engine::GameObject& root, const LittleBirdServices& services, engine::Random& random);
};

}  // namespace Plumvale2::LittleBird
