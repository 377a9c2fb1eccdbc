#include "engine/png_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/log_capture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t BigEndian(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

struct Decoded {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Bytes rgba;
  int idatBlocks = 0;
};

// A reader for exactly what the writer promises (stored blocks, filter 0), checking every length,
// checksum and flag on the way, so a slip in any of them fails here as it would in a viewer.
std::optional<Decoded> Decode(const Bytes& png) {
  static const Bytes kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), png.begin())) return std::nullopt;
  Decoded out;
  Bytes zlib;
  std::vector<std::string> order;
  for (std::size_t at = 8; at < png.size();) {
    if (at + 12 > png.size()) return std::nullopt;
    const std::uint32_t length = BigEndian(png, at);
    if (at + 12 + length > png.size()) return std::nullopt;
    const std::string type(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
    const std::span<const std::uint8_t> typeAndData(png.data() + at + 4, length + 4);
    EXPECT_EQ(BigEndian(png, at + 8 + length), PngWriter::Crc32(typeAndData)) << type;
    const Bytes data(png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + length));
    order.push_back(type);
    if (type == "IHDR") {
      EXPECT_EQ(length, 13u);
      out.width = BigEndian(data, 0);
      out.height = BigEndian(data, 4);
      EXPECT_EQ(Bytes(data.begin() + 8, data.end()), (Bytes{8, 6, 0, 0, 0}));
    } else if (type == "IDAT") {
      zlib.insert(zlib.end(), data.begin(), data.end());
    }
    at += 12 + length;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

  if (zlib.size() < 6) return std::nullopt;
  EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0) << "zlib header check bits";
  EXPECT_EQ(zlib[0] & 0x0F, 8) << "deflate";
  Bytes raw;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > zlib.size()) return std::nullopt;
    EXPECT_EQ(zlib[at] & 0x06, 0) << "stored block type";
    last = zlib[at] & 1;
    const unsigned len = zlib[at + 1] | (zlib[at + 2] << 8);
    const unsigned nlen = zlib[at + 3] | (zlib[at + 4] << 8);
    EXPECT_EQ(len ^ 0xFFFFu, nlen);
    at += 5;
    if (at + len > zlib.size()) return std::nullopt;
    raw.insert(raw.end(), zlib.begin() + static_cast<long>(at), zlib.begin() + static_cast<long>(at + len));
    at += len;
    ++out.idatBlocks;
  }
  if (at + 4 != zlib.size()) return std::nullopt;
  EXPECT_EQ(BigEndian(zlib, at), PngWriter::Adler32(raw));

  const std::size_t stride = std::size_t{out.width} * 4;
  if (raw.size() != (stride + 1) * out.height) return std::nullopt;
  for (std::size_t y = 0; y < out.height; ++y) {
    EXPECT_EQ(raw[y * (stride + 1)], 0) << "filter of row " << y;
    const auto row = raw.begin() + static_cast<long>(y * (stride + 1) + 1);
    out.rgba.insert(out.rgba.end(), row, row + static_cast<long>(stride));
  }
  return out;
}

Bytes Pattern(int width, int height) {
  Bytes rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
  return rgba;
}

TEST(PngWriterTest, ChecksumsMatchTheirPublishedCheckValues) {
  const std::string nine = "123456789";
  const auto bytes = [](const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(PngWriter::Crc32(bytes(nine)), 0xCBF43926u);
  EXPECT_EQ(PngWriter::Crc32(bytes("6789"), PngWriter::Crc32(bytes("12345"))), 0xCBF43926u);
  EXPECT_EQ(PngWriter::Crc32(bytes("IEND")), 0xAE426082u);
  EXPECT_EQ(PngWriter::Adler32(bytes("Wikipedia")), 0x11E60398u);
  EXPECT_EQ(PngWriter::Adler32({}), 1u);

  // Long runs of high bytes are where a missed reduction overflows.
  const Bytes ones(100000, 0xFF);
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t v : ones) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(PngWriter::Adler32(ones), (b << 16) | a);
}

struct SizeCase {
  int width;
  int height;
  int blocks;  // stored blocks of at most 65535 bytes
};

TEST(PngWriterTest, EncodesPixelsExactlyAcrossBlockBoundaries) {
  const SizeCase cases[] = {
      {1, 1, 1},
      {64, 255, 1},   // 65535 filtered bytes: exactly one full block
      {64, 256, 2},   // one row more spills into a second
      {450, 800, 22},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Bytes rgba = Pattern(c.width, c.height);
    const std::optional<Decoded> decoded = Decode(PngWriter::Encode(rgba, c.width, c.height));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(decoded->height, static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(decoded->idatBlocks, c.blocks);
    EXPECT_TRUE(decoded->rgba == rgba);
  }
}

TEST(PngWriterTest, RefusesSizesThatDoNotFitTheData) {
  LogCapture log;
  const Bytes rgba = Pattern(2, 2);
  EXPECT_TRUE(PngWriter::Encode(rgba, 2, 3).empty());
  EXPECT_TRUE(PngWriter::Encode(rgba, 0, 0).empty());
  EXPECT_TRUE(PngWriter::Encode({}, -1, 4).empty());
  EXPECT_TRUE(log.Contains(LogType::Error, "does not fit"));
}

TEST(PngWriterTest, WritesTheEncodedFile) {
  std::string pattern = (std::filesystem::temp_directory_path() / "png_writer_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const Bytes rgba = Pattern(3, 2);
  const std::filesystem::path file = dir / "shots" / "a.png";
  ASSERT_TRUE(PngWriter::Write(file, rgba, 3, 2));
  std::ifstream in(file, std::ios::binary);
  const Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, PngWriter::Encode(rgba, 3, 2));
  {
    LogCapture log;
    EXPECT_FALSE(PngWriter::Write(file, rgba, 4, 2));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
