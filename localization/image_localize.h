#pragma once

#include <stop_token>
#include <string>

#include "engine/handle.h"
#include "engine/image.h"
#include "engine/task.h"
#include "localization/base_localize.h"

namespace KorvixGames::VellumLocalization::UI {

// Shows, in the Image of its object, the sprite whose resource path is the key's text. The
// sprite is loaded asynchronously and shows a frame later; a newer path replaces a load still
// running.
class ImageLocalize : public BaseLocalize {
 public:
  explicit ImageLocalize(std::string key = {}) : BaseLocalize(std::move(key)) {}

 protected:
  void Start() override;
  void OnDestroy() override;
  void Localize(const std::string& value) override;

 private:
  static engine::Task<void> LoadSprite(engine::Handle<engine::Image> image, std::string path, std::stop_token token);

  engine::Handle<engine::Image> image;
  bool imageSearched = false;
};

}  // namespace KorvixGames::VellumLocalization::UI
