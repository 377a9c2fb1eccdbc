#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A decoded sound: interleaved signed 16-bit PCM, mono or stereo, at any sample rate (the SDL
// backend converts to the device's format once per clip). Immutable once made, so one clip may be
// shared by every source that plays it.
//
// Clips come from WAV files (RIFF, PCM, 16-bit; our own reader, so no codec library is needed)
// or from samples made in code. A bundle asset of type "AudioClip" is a WAV file.
class AudioClip {
 public:
  static constexpr std::string_view kAssetType = "AudioClip";

  // Throws std::invalid_argument unless channels is 1 or 2, frequency is in 1..384000 and the
  // sample count is a whole number of frames.
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                int frequency);
  // Decodes a WAV file; throws std::runtime_error naming what is wrong with it.
  static std::shared_ptr<AudioClip> LoadWav(std::string name, std::string_view bytes);
  // How a bundle makes the asset from its file (a WAV file; throws as LoadWav).
  static std::shared_ptr<AudioClip> FromBundleFile(std::string name, std::string contents);

  // The clip as a canonical 44-byte-header WAV file.
  std::string ToWav() const;

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  // Sample frames per second.
  int Frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds.
  double Length() const { return static_cast<double>(FrameCount()) / frequency_; }
  // Interleaved samples, channel by channel within a frame.
  const std::vector<std::int16_t>& Samples() const { return samples_; }

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int frequency_;
};

}  // namespace engine
