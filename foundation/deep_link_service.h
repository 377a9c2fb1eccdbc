#pragma once

#include <string>

#include "engine/event.h"

namespace KorvixGames {

class IDeepLinkService {
 public:
  virtual ~IDeepLinkService() = default;
  virtual const std::string& Link() const = 0;
  virtual engine::EventView<const std::string&>& OnDeepLinkUpdated() = 0;
};

// Holds the address the application was opened with; the platform layer reports activations.
class DeepLinkService final : public IDeepLinkService {
 public:
  explicit DeepLinkService(std::string initialLink = {}) : link_(std::move(initialLink)) {}

  const std::string& Link() const override { return link_; }
  engine::EventView<const std::string&>& OnDeepLinkUpdated() override { return updated_; }

  // A missing address becomes the empty text.
  void OnDeepLinkActivated(const char* address) {
    link_ = address ? address : "";
    updated_.Invoke(link_);
  }

 private:
  std::string link_;
  engine::Event<const std::string&> updated_;
};

}  // namespace KorvixGames
