// Bitmaps decode from .bmp files and packed DIBs (24 and 32 bits, either row
// order) to top-row-first 0x00RRGGBB pixels; anything malformed or truncated
// gives no bitmap. Resource IDs reach the module's bitmaps: the resource
// script on Windows, the embedded table elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "gui/bitmap.h"

namespace {

// The picture of data/201_three_by_two.bmp.
const uint32_t kPicture[] = {0x0a141e, 0x28323c, 0x46505a, 0x010203, 0x040506, 0xff00ff};
// Three pixels of 24 bits take 9 bytes, so each row needs 3 bytes of padding to reach 12; at 32
// bits a row is 12 bytes already.
const int32_t kWidth = 3, kHeight = 2;

struct Layout {
  const char* name;
  int bits;
  bool topDown;
  bool fileHeader;
  uint32_t compression;  // 0 plain, 3 with colour masks
  uint32_t coloursUsed;  // palette entries before the pixels (unused by 24/32 bits)
  // When false, the data ends with the last pixel: 12 + 9 = 21 bytes at 24 bits instead of 24.
  bool paddedLastRow;
};

// Low byte first, as BMP fields are stored; bits above the lower 16 are dropped.
void put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

// Builds the pixels first because the headers state their size, then joins file header (if
// wanted), info header, masks, palette and pixels in that order.
std::vector<unsigned char> encode(const Layout& l) {
  std::vector<unsigned char> pixels;
  for (int32_t i = 0; i < kHeight; ++i) {
    // Bottom-up data starts with the last row: for i = 0 this takes y = 1.
    const int32_t y = l.topDown ? i : kHeight - 1 - i;
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t p = kPicture[y * kWidth + x];
      // Stored blue, green, red: 0x0a141e becomes 1e 14 0a.
      pixels.insert(pixels.end(), {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                                   static_cast<unsigned char>(p >> 16)});
      // The fourth byte is set, not zero, so a decoder that let it through would miss the expected
      // 0x00RRGGBB values.
      if (l.bits == 32) pixels.push_back(0xff);
    }
    // Padding by the total size works because every earlier row already ended on a multiple of 4:
    // 9 grows to 12, then 21 to 24.
    if (i < kHeight - 1 || l.paddedLastRow)
      while (pixels.size() % 4) pixels.push_back(0);
  }
  std::vector<unsigned char> info;
  put32(info, 40);
  put32(info, kWidth);
  // A negative height marks rows stored from the top down.
  put32(info, static_cast<uint32_t>(l.topDown ? -kHeight : kHeight));
  put16(info, 1);
  put16(info, l.bits);
  put32(info, l.compression);
  put32(info, static_cast<uint32_t>(pixels.size()));
  put32(info, 2835);
  put32(info, 2835);
  put32(info, l.coloursUsed);
  put32(info, 0);
  if (l.compression == 3) {
    put32(info, 0x00ff0000);
    put32(info, 0x0000ff00);
    put32(info, 0x000000ff);
  }
  // The filler differs from the picture, so reading pixels without stepping over the palette gives
  // wrong colours.
  info.insert(info.end(), l.coloursUsed * 4, 0x77);
  std::vector<unsigned char> out;
  if (l.fileHeader) {
    out = {'B', 'M'};
    put32(out, static_cast<uint32_t>(14 + info.size() + pixels.size()));
    put32(out, 0);
    // Offset of the pixels from the start of the file: 14 + 40 = 54 without masks or palette.
    put32(out, static_cast<uint32_t>(14 + info.size()));
  }
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

void expectPicture(const gui::DecodedBitmap& b) {
  ASSERT_EQ(b.width, kWidth);
  ASSERT_EQ(b.height, kHeight);
  EXPECT_EQ(std::vector<uint32_t>(b.pixels), std::vector<uint32_t>(kPicture, kPicture + 6));
}

TEST(BitmapDecode, EveryLayoutGivesTheSamePicture) {
  const Layout layouts[] = {
      {"file, 24 bits, bottom-up", 24, false, true, 0, 0, true},
      {"file, 24 bits, top-down", 24, true, true, 0, 0, true},
      {"file, 32 bits", 32, false, true, 0, 0, true},
      {"file, 32 bits with masks", 32, true, true, 3, 0, true},
      {"DIB, 24 bits", 24, false, false, 0, 0, true},
      {"DIB, 24 bits, unused palette", 24, false, false, 0, 2, true},
      {"DIB, 32 bits with masks", 32, false, false, 3, 0, true},
      {"DIB, 24 bits, last row unpadded", 24, false, false, 0, 0, false},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    const std::vector<unsigned char> bytes = encode(l);
    gui::DecodedBitmap b;
    ASSERT_TRUE(gui::decodeBmp(bytes.data(), bytes.size(), b));
    expectPicture(b);
  }
}

TEST(BitmapDecode, MalformedDataGivesNothing) {
  const Layout plain = {"", 24, false, true, 0, 0, true};
  // 78 bytes: 14 of file header, 40 of info header, 24 of pixels. The offsets below count from the
  // file's start: 10 pixel offset, 14 info header size, 18 width, 22 height, 28 bits per pixel, 30
  // compression.
  const std::vector<unsigned char> good = encode(plain);
  struct Damage {
    const char* name;
    size_t at;  // byte offset into the file
    std::vector<unsigned char> bytes;
    size_t keep;  // bytes kept; 0 keeps all
  };
  // Cutting 4 bytes takes the 3 padding bytes and one byte of the last pixel; cutting only the
  // padding would leave a layout that the test above accepts. The most negative height,
  // 0x80000000, has no positive counterpart in 32 bits, and a width of 0x40000000 overflows 32
  // bits once multiplied by the pixel size.
  const Damage cases[] = {
      {"last pixel missing", 0, {}, good.size() - 4},
      {"header cut short", 0, {}, 30},
      {"16 bits per pixel", 28, {16, 0}, 0},
      {"run-length compressed", 30, {1, 0, 0, 0}, 0},
      {"zero width", 18, {0, 0, 0, 0}, 0},
      {"negative width", 18, {0xfd, 0xff, 0xff, 0xff}, 0},
      {"zero height", 22, {0, 0, 0, 0}, 0},
      {"most negative height", 22, {0, 0, 0, 0x80}, 0},
      {"huge width", 18, {0, 0, 0, 0x40}, 0},
      {"pixels past the end", 10, {0xff, 0, 0, 0}, 0},
      {"pixels inside the header", 10, {20, 0, 0, 0}, 0},
      {"header longer than the data", 14, {0, 1, 0, 0}, 0},
      {"header too short", 14, {12, 0, 0, 0}, 0},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    std::vector<unsigned char> bytes = good;
    // Overwrites bytes in place, so the length stays 78 unless `keep` cuts it; with no bytes given
    // the copy does nothing.
    std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(d.at));
    if (d.keep) bytes.resize(d.keep);
    gui::DecodedBitmap b;
    // A marker that no decode of this picture would produce, to show that a refusal leaves the
    // output's width alone.
    b.width = 7;
    EXPECT_FALSE(gui::decodeBmp(bytes.data(), bytes.size(), b));
    EXPECT_EQ(b.width, 7);  // untouched
  }
  Layout masks = {"", 32, false, false, 3, 0, true};
  std::vector<unsigned char> swapped = encode(masks);
  // Without a file header the masks start right after the 40-byte info header, and red is stored
  // as 00 00 ff 00, so this changes its lowest byte.
  swapped[40] = 0xff;  // red mask now 0x00ff00ff
  gui::DecodedBitmap b;
  EXPECT_FALSE(gui::decodeBmp(swapped.data(), swapped.size(), b)) << "colour masks other than 0x00RRGGBB";
  EXPECT_FALSE(gui::decodeBmp(nullptr, 100, b));
  EXPECT_FALSE(gui::decodeBmp(good.data(), 0, b));
}

TEST(BitmapResource, LoadsByIdAndIsEmptyWhenMissing) {
  CBitmap* found = new CBitmap(201);
  EXPECT_EQ(found->getResourceID(), 201);
  // The size must be asserted before six pixels are read through the pointer below.
  ASSERT_EQ(found->getWidth(), kWidth);
  ASSERT_EQ(found->getHeight(), kHeight);
  EXPECT_EQ(std::vector<uint32_t>(found->getPixels(), found->getPixels() + 6),
            std::vector<uint32_t>(kPicture, kPicture + 6));
  EXPECT_EQ(found->getTransparentColor(), kWhiteCColor);
  found->forget();

  // 70000 does not fit the 16 bits of a Windows resource ID; cut down it would be 4464, a
  // different ID.
  for (int32_t id : {999, 0, -1, 70000}) {
    CBitmap* missing = new CBitmap(id);
    EXPECT_EQ(missing->getWidth(), 0) << id;
    EXPECT_EQ(missing->getHeight(), 0) << id;
    EXPECT_EQ(missing->getPixels(), nullptr) << id;
    // A bitmap that found nothing is still an object holding its creator's reference, which has to
    // be released as usual.
    missing->forget();
  }
}

}  // namespace
