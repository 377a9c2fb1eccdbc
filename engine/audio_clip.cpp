/*
 * Reads and writes 16-bit PCM WAV data and checks the samples a clip is built from. Loading walks
 * the chunks, validates the format, decodes the data and hands the result to the constructor,
 * which applies its own checks to clips made in code as well. Bad files raise std::runtime_error
 * through Fail, while bad constructor arguments raise std::invalid_argument. Writing produces a
 * fixed header followed by the samples, which the reader accepts again.
 */
#include "engine/audio_clip.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Shared by the file reader and the constructor, so a rate accepted from a file also passes the
// constructor and fits an int.
constexpr int kMaxFrequency = 384000;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by every WAVE_FORMAT_EXTENSIBLE sub-format GUID; the first two bytes carry the
// plain format code.
constexpr unsigned char kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// WAV is little-endian whatever the host is, so bytes are assembled by hand.
std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
  // The caller must ensure two bytes exist at `at`. Going through unsigned char matters where char
  // is signed: 0xFF would otherwise widen to -1 and overwrite the high byte.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(ReadU16(bytes, at)) | static_cast<std::uint32_t>(ReadU16(bytes, at + 2)) << 16;
}
void WriteU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void WriteU32(std::string& out, std::uint32_t v) {
  WriteU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  WriteU16(out, static_cast<std::uint16_t>(v >> 16));
}

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
  throw std::runtime_error("WAV \"" + name + "\": " + why);
}

struct Format {
  std::uint16_t channels = 0;
  std::uint32_t frequency = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

// Offsets follow the WAV fmt layout; the byte rate at 8 is not checked. The later checks run on
// the resolved code, so an extensible header must meet the same limits as a plain one.
Format ReadFormat(const std::string& name, std::string_view chunk) {
  if (chunk.size() < 16) Fail(name, "fmt chunk is too short");
  std::uint16_t code = ReadU16(chunk, 0);
  Format f{ReadU16(chunk, 2), ReadU32(chunk, 4), ReadU16(chunk, 12), ReadU16(chunk, 14)};
  if (code == kFormatExtensible) {
    if (chunk.size() < 40) Fail(name, "extensible fmt chunk is too short");
    // The sub-format GUID starts at 24: two bytes of format code, then this 14-byte tail, ending
    // at 40.
    if (std::memcmp(chunk.data() + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) Fail(name, "unknown sub-format");
    code = ReadU16(chunk, 24);
  }
  if (code != kFormatPcm) Fail(name, "not PCM (format " + std::to_string(code) + ")");
  if (f.bits != 16) Fail(name, std::to_string(f.bits) + "-bit samples; only 16-bit is read");
  if (f.channels != 1 && f.channels != 2) Fail(name, std::to_string(f.channels) + " channels; only mono or stereo");
  if (f.frequency == 0 || f.frequency > kMaxFrequency) Fail(name, "sample rate " + std::to_string(f.frequency));
  // Mono needs 2 and stereo 4. This also guarantees a non-zero divisor when LoadWav checks for
  // whole frames.
  if (f.blockAlign != f.channels * 2) Fail(name, "block align " + std::to_string(f.blockAlign) + " does not fit");
  return f;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {
  // The checks read the members because the name and samples have been moved out of the
  // parameters. Channels come first, since the frame check below divides by them.
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": channels must be 1 or 2");
  if (frequency_ <= 0 || frequency_ > kMaxFrequency)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": frequency out of range");
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": samples are not a whole number of frames");
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                  int frequency) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromBundleFile(std::string name, std::string contents) {
  // Passing a view of `contents` is enough, as LoadWav copies the samples out before returning.
  return LoadWav(std::move(name), contents);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(std::string name, std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    Fail(name, "not a RIFF WAVE file");
  // Writers often get the RIFF size wrong; the chunks are walked to the end of what is there.
  std::size_t at = 12;
  bool haveFormat = false;
  Format format;
  std::string_view data;
  bool haveData = false;
  // Fewer than 8 bytes left over cannot hold a chunk header and are ignored.
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = ReadU32(bytes, at + 4);
    at += 8;
    // Comparing with what remains, rather than adding `size` to `at`, avoids overflow; the loop
    // condition keeps the subtraction from going below zero.
    if (size > bytes.size() - at) Fail(name, "chunk \"" + std::string(id) + "\" runs past the end of the file");
    const std::string_view body = bytes.substr(at, size);
    // A later fmt chunk replaces an earlier one, whereas the first data chunk is kept. Unknown ids
    // are skipped.
    if (id == "fmt ") {
      format = ReadFormat(name, body);
      haveFormat = true;
    } else if (id == "data" && !haveData) {
      data = body;
      haveData = true;
    }
    // A 7-byte body advances by 8. If the last chunk lacks its pad byte, `at` lands one past the
    // end and the loop simply stops.
    at += size + (size & 1);  // chunks are padded to an even length
  }
  if (!haveFormat) Fail(name, "no fmt chunk");
  if (!haveData) Fail(name, "no data chunk");
  // Checked after the walk, so the data chunk may come before the fmt chunk.
  if (data.size() % format.blockAlign != 0) Fail(name, "data is not a whole number of frames");

  std::vector<std::int16_t> samples(data.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(ReadU16(data, 2 * i));
  return FromSamples(std::move(name), std::move(samples), format.channels, static_cast<int>(format.frequency));
}

std::string AudioClip::ToWav() const {
  const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  const auto blockAlign = static_cast<std::uint16_t>(channels_ * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36, plus the samples.
  WriteU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  WriteU32(out, 16);
  WriteU16(out, kFormatPcm);
  WriteU16(out, static_cast<std::uint16_t>(channels_));
  WriteU32(out, static_cast<std::uint32_t>(frequency_));
  // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
  WriteU32(out, static_cast<std::uint32_t>(frequency_) * blockAlign);
  WriteU16(out, blockAlign);
  WriteU16(out, 16);
  out += "data";
  WriteU32(out, dataBytes);
  for (const std::int16_t s : samples_) WriteU16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace engine
