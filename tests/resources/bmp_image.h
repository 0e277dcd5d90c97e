// Decodes the uncompressed 24-bit bitmaps of the skin, as a .bmp file or as the
// bitmap resource that the resource compiler makes of one (the file less its
// 14-byte file header).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline std::string toString(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

struct BmpImage {
  int width = 0, height = 0;  // px; 0 when the data is not a 24-bit bottom-up bitmap
  std::vector<Rgb> pixels;    // top row first
  Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

inline uint32_t readU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// data points at the BITMAPINFOHEADER; pixels follow it directly.
inline BmpImage decodeDib(const uint8_t* data, size_t size) {
  BmpImage img;
  if (size < 40 || readU32(data) != 40) return img;
  const int32_t width = int32_t(readU32(data + 4)), height = int32_t(readU32(data + 8));
  const uint16_t planes = data[12] | data[13] << 8, bits = data[14] | data[15] << 8;
  if (planes != 1 || bits != 24 || readU32(data + 16) != 0 || width <= 0 || height <= 0) return img;
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  if (size < 40 + stride * height) return img;
  img.width = width;
  img.height = height;
  img.pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = data + 40 + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) img.pixels[size_t(y) * width + x] = {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  }
  return img;
}

inline BmpImage decodeBmpFile(const std::vector<uint8_t>& file) {
  if (file.size() < 14 || file[0] != 'B' || file[1] != 'M' || readU32(&file[10]) != 54) return {};
  return decodeDib(file.data() + 14, file.size() - 14);
}

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
  }
  return bytes;
}

struct SkinBitmap {
  int id;
  const char* file;  // in resources/bitmaps
  int width, height;  // px
};

const SkinBitmap kSkinBitmaps[] = {
    {101, "101_track.bmp", 468, 11},          {102, "102_handle.bmp", 11, 11},
    {103, "103_phase_track.bmp", 62, 47},     {104, "104_background.bmp", 695, 249},
    {105, "105_drywet_track.bmp", 11, 149},   {106, "106_waveform_switch.bmp", 34, 212},
    {108, "108_phase_handle.bmp", 11, 47},
};

inline std::string skinPath(const SkinBitmap& b) { return std::string(ORBIVANE_BITMAP_DIR) + "/" + b.file; }
