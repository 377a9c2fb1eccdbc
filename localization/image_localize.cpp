/*
 * Treats the localized text as a sprite path and applies it to the Image from a routine one frame
 * later.
 */
#include "localization/image_localize.h"

#include "engine/awaitables.h"

namespace KorvixGames::VellumLocalization::UI {

void ImageLocalize::Start() { Refresh(false); }

void ImageLocalize::OnDestroy() {
  Routines().StopAll();
  BaseLocalize::OnDestroy();
}

void ImageLocalize::Localize(const std::string& value) {
  // In a development build an empty key without a text yields non-empty red markup, which the
  // value check below would let through as a path.
  if (key.empty()) return;
  // A failed search is remembered too and is not repeated.
  if (!imageSearched) {
    image = GetComponent<engine::Image>();
    imageSearched = true;
  }
  if (!image || value.empty()) return;
  Routines().StopAll();
  engine::Handle<engine::Image> target = image;
  Routines().Start([target, value](std::stop_token token) { return LoadSprite(target, value, token); });
}

engine::Task<void> ImageLocalize::LoadSprite(engine::Handle<engine::Image> image, std::string path,
                                             std::stop_token token) {
  // Our sprites are names the renderer resolves, so loading one is a frame's wait.
  co_await engine::NextFrame(token);
  if (image) image->SetSprite(engine::Sprite{std::move(path)});
}

}  // namespace KorvixGames::VellumLocalization::UI
