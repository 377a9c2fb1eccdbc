/*
 * Adapts the callback-based HTTP client to the blocking GET that the local remote configuration
 * service takes. MakeRemoteConfigService joins the two with the address from the settings; a call
 * to the function sends the request, waits on a future and maps the response to a result.
 */
#include "services/remote_config_http.h"

#include <future>

#include "engine/settings.h"
#include "platform/http/http_client.h"

namespace KorvixGames::Firebase {

platform::LocalRemoteConfigService::Get RemoteConfigHttpGet(std::shared_ptr<platform::HttpClient> client) {
  return [client = std::move(client)](const std::string& url, std::stop_token token) {
    platform::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = platform::LocalRemoteConfigService::kMaxBodyBytes;
    // The callback refers to this local promise, so the function must not return before get() has
    // the answer.
    std::promise<platform::HttpResponse> answer;
    auto answered = answer.get_future();
    // The client calls back exactly once, also when stopped or shut down.
    client->Send(std::move(request), [&answer](platform::HttpResponse response) { answer.set_value(std::move(response)); },
                 token);
    platform::HttpResponse response = answered.get();
    // No answer gives status 0 and an error text; an answered request keeps its own status, even
    // an HTTP error, and an empty error text.
    if (!response.Answered()) {
      return platform::LocalRemoteConfigService::HttpResult{
          0, "", std::string(platform::HttpErrorName(response.error)) + ": " + response.errorMessage};
    }
    return platform::LocalRemoteConfigService::HttpResult{response.status, std::move(response.body), ""};
  };
}

std::shared_ptr<platform::IRemoteConfigService> MakeRemoteConfigService(std::shared_ptr<platform::HttpClient> client) {
  return std::make_shared<platform::LocalRemoteConfigService>(engine::Settings::Get("remote_config_url").value_or(""),
                                                              RemoteConfigHttpGet(std::move(client)));
}

}  // namespace KorvixGames::Firebase
