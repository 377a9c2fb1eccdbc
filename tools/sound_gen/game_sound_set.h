#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SoundGen {

// The clips of the "game-sounds" bundle, made from code: one per sound key, three variants for
// a key ending in "_" ("sfx_swipe_" gives "sfx_swipe_1" to "sfx_swipe_3"). Keys ending in
// "_loop" loop without a click; music keys ("bgm_") are a few seconds of melody.
class GameSoundSet {
 public:
  struct Clip {
    std::string name;
    std::vector<std::int16_t> samples;  // mono
    int frequency = 0;
  };

  static constexpr int kVariants = 3;

  // The clip names of a key, in variant order.
  static std::vector<std::string> ClipNames(std::string_view key);
  // Every clip of every key of the game, in key order.
  static std::vector<Clip> Make();
};

}  // namespace SoundGen
