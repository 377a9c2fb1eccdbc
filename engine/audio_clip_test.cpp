/*
 * Builds WAV files byte by byte from small helpers and checks what the clip reader makes of them.
 * Round trips compare a clip with its written and reread form, while handmade files cover layouts
 * that ToWav does not produce. Failure cases match part of the error text, so a file refused for a
 * different reason fails the test.
 */
#include "engine/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

std::string U16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v & 0xFFFF)) + U16(static_cast<std::uint16_t>(v >> 16)); }
// The size field counts the body alone; the pad byte after an odd body is left out, as the reader
// expects.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id + U32(static_cast<std::uint32_t>(body.size())) + body;
  if (body.size() % 2) out.push_back('\0');
  return out;
}
// Alignment and byte rate are derived from the arguments, so a header with an unsupported format
// is still consistent: 6 channels of 16 bits align to 12.
std::string Fmt(std::uint16_t code, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  const auto align = static_cast<std::uint16_t>(channels * bits / 8);
  return Chunk("fmt ", U16(code) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits));
}
std::string Riff(const std::string& chunks) {
  // The 4 counts the "WAVE" tag, which lies inside the RIFF size.
  return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
std::string Samples(std::initializer_list<std::int16_t> samples) {
  std::string out;
  for (auto s : samples) out += U16(static_cast<std::uint16_t>(s));
  return out;
}

TEST(AudioClipTest, WavRoundTripKeepsEverySampleAndTheFormat) {
  struct Case {
    const char* what;
    std::vector<std::int16_t> samples;
    int channels;
    int frequency;
    double length;
  };
  // The samples include both ends of the 16-bit range and -1, where a sign or byte-order slip
  // would show. The empty clip must survive with its format and a length of 0.
  const std::vector<Case> cases = {
      {"mono", {0, 1, -1, 32767, -32768, 1234}, 1, 44100, 6.0 / 44100},
      {"stereo", {100, -100, 32767, -32768}, 2, 22050, 2.0 / 22050},
      {"empty", {}, 2, 44100, 0},
      {"one second", std::vector<std::int16_t>(8000, -7), 1, 8000, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto clip = AudioClip::FromSamples("tone", c.samples, c.channels, c.frequency);
    const std::string wav = clip->ToWav();
    // A 44-byte header plus two bytes per sample: the six mono samples make 56 bytes.
    EXPECT_EQ(wav.size(), 44 + 2 * c.samples.size());
    const auto back = AudioClip::LoadWav("back", wav);
    EXPECT_EQ(back->Name(), "back");
    EXPECT_EQ(back->Samples(), c.samples);
    EXPECT_EQ(back->Channels(), c.channels);
    EXPECT_EQ(back->Frequency(), c.frequency);
    EXPECT_EQ(back->FrameCount(), c.samples.size() / c.channels);
    EXPECT_DOUBLE_EQ(back->Length(), c.length);
    // Comparing the bytes also covers header fields that the reader ignores, such as the byte
    // rate.
    EXPECT_EQ(back->ToWav(), wav);
  }
}

TEST(AudioClipTest, ReadsFilesOtherWritersMake) {
  // Extra chunks before and after, an odd-sized one with its pad byte, a RIFF size that is wrong.
  std::string wav = Riff(Chunk("LIST", "INFOabc") + Fmt(1, 2, 48000, 16) + Chunk("data", Samples({5, -5, 7, -7})) +
                         Chunk("id3 ", "x"));
  // Offset 4 is the RIFF size. The reader must go by the bytes present, not by this number.
  wav.replace(4, 4, U32(9999));
  auto clip = AudioClip::FromBundleFile("odd", wav);
  EXPECT_EQ(clip->Name(), "odd");
  EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{5, -5, 7, -7}));
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 48000);

  // WAVE_FORMAT_EXTENSIBLE with the PCM sub-format.
  const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  // The fields add up to the 40 bytes the reader requires: 16 basic, 2 for the extension size, 2
  // valid bits, 4 channel mask, 2 format code and 14 tail. The tail needs its explicit length
  // because it begins with a zero byte, which would end a C string.
  const std::string extensible = U16(0xFFFE) + U16(1) + U32(44100) + U32(88200) + U16(2) + U16(16) + U16(22) +
                                 U16(16) + U32(4) + U16(1) + guidTail;
  clip = AudioClip::LoadWav("ext", Riff(Chunk("fmt ", extensible) + Chunk("data", Samples({42, -42}))));
  EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{42, -42}));
  EXPECT_EQ(clip->Channels(), 1);
}

TEST(AudioClipTest, RefusesWhatItCannotRead) {
  const std::string data = Chunk("data", Samples({1, 2}));
  std::string truncated = Riff(Fmt(1, 1, 44100, 16) + data);
  // The data chunk still claims 4 bytes but 3 remain.
  truncated.resize(truncated.size() - 1);
  struct Case {
    const char* what;
    std::string bytes;
    const char* fragment;
  };
  // The order of the reader's checks decides which message appears. The float case also has 32-bit
  // samples, yet its format code is refused first; the 8-bit case fails on its bit depth before
  // its alignment of 1 is looked at. The half frame is 2 bytes where stereo needs a multiple of 4.
  const std::vector<Case> cases = {
      {"empty", "", "not a RIFF WAVE"},
      {"another RIFF", "RIFF" + U32(4) + "AVI ", "not a RIFF WAVE"},
      {"no fmt", Riff(data), "no fmt chunk"},
      {"no data", Riff(Fmt(1, 1, 44100, 16)), "no data chunk"},
      {"short fmt", Riff(Chunk("fmt ", U16(1) + U16(1)) + data), "fmt chunk is too short"},
      {"float samples", Riff(Fmt(3, 1, 44100, 32) + data), "not PCM"},
      {"8-bit", Riff(Fmt(1, 1, 44100, 8) + data), "8-bit"},
      {"surround", Riff(Fmt(1, 6, 44100, 16) + data), "6 channels"},
      {"no sample rate", Riff(Fmt(1, 1, 0, 16) + data), "sample rate 0"},
      {"truncated data", truncated, "runs past the end"},
      {"half a stereo frame", Riff(Fmt(1, 2, 44100, 16) + Chunk("data", Samples({1}))), "whole number of frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      AudioClip::LoadWav("broken", c.bytes);
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "read without error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
      // The message must also name the clip, so that a bad asset can be found.
      EXPECT_NE(std::string(e.what()).find("\"broken\""), std::string::npos) << e.what();
    }
  }
}

TEST(AudioClipTest, RefusesSamplesThatAreNotAClip) {
  // Three samples cannot fill stereo frames; the next two lines try a channel count and a rate
  // outside the limits. These come from the constructor, hence invalid_argument instead of the
  // reader's runtime_error.
  EXPECT_THROW(AudioClip::FromSamples("c", {1, 2, 3}, 2, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromSamples("c", {1}, 3, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromSamples("c", {1}, 1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
