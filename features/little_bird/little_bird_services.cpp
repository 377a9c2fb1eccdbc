/*
 * Fills a LittleBirdServices with one lookup per interface, giving a snapshot: a service
 * registered after the call is not in it.
 */
#include "features/little_bird/little_bird_services.h"

#include "ads/i_ads_service.h"
#include "audio/i_audio_service.h"
#include "economy/i_game_economy_controller.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::LittleBird {

namespace {
template <class T>
std::shared_ptr<T> Find() {
  return ServiceLocator::GameServices::GetService<T>();
}
}  // namespace

LittleBirdServices LittleBirdServices::FromLocator() {
  // The braces fill the struct by position, so this order must follow the order of its fields.
  return {Find<::GameEconomy::IGameEconomyController>(), Find<Ads::IAdsService>(),
          Find<SceneManagement::ISceneLoader>(),         Find<IBackKeyService>(),
          Find<KorvixGames::IAnalytics>(),               Find<KxAudioService::IAudioService>()};
}

}  // namespace Plumvale2::LittleBird
