#pragma once

#include <memory>

#include "platform/local_remote_config_service.h"

namespace platform {
class HttpClient;
}

namespace KorvixGames::Firebase {

// The remote-configuration stand-in's GET over the game's HTTP client: it runs on the
// stand-in's worker and waits there for the answer, which a stop request cuts short.
platform::LocalRemoteConfigService::Get RemoteConfigHttpGet(std::shared_ptr<platform::HttpClient> client);

// The service start-up hands to RemoteConfig: the stand-in fetching the setting
// "remote_config_url" (an http:// address is refused by the client, and the defaults serve).
std::shared_ptr<platform::IRemoteConfigService> MakeRemoteConfigService(std::shared_ptr<platform::HttpClient> client);

}  // namespace KorvixGames::Firebase
