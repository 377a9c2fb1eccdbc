// Writes the clips of the "game-sounds" bundle as WAV files into the folder given, so the
// repository holds the recipes and never a binary sound file. Run by the build (target
// game_sounds); stale clips of keys that are gone are removed.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "engine/audio_clip.h"
#include "tools/sound_gen/game_sound_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sound_gen <bundle folder>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  try {
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    std::set<fs::path> written;
    for (const auto& clip : SoundGen::GameSoundSet::Make()) {
      const fs::path file = folder / (clip.name + ".wav");
      const auto wav = engine::AudioClip(clip.name, clip.samples, 1, clip.frequency).ToWav();
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
      if (!out) throw std::runtime_error("could not write " + file.string());
      written.insert(file);
    }
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".wav" && !written.contains(entry.path())) fs::remove(entry.path());
  } catch (const std::exception& error) {
    std::cerr << "sound_gen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
