// A render written as PNG reads back pixel for pixel, and a write that
// cannot finish leaves no file and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "gui/png_writer.h"

namespace {

// Tries to open the file for reading, so one that is there but cannot be read counts as missing.
bool exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

TEST(Png, RoundTripsThePixels) {
  // Three pixels a row, two rows, as 0xRRGGBB. All six differ, so swapped rows or channels show
  // up: 0x010203 with red and blue exchanged would read back as 0x030201.
  const uint32_t pixels[] = {0x000000, 0xffffff, 0xe91e25, 0x010203, 0xfeffff, 0x808080};
  const std::string path = "toolkit_png_test.png";
  std::string error;
  ASSERT_TRUE(gui::writePng(path, gui::PixelView{pixels, 3, 2}, &error)) << error;
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb_image return three bytes a pixel whatever the file stores; the
  // loop below relies on that stride.
  unsigned char* rgb = stbi_load(path.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(rgb, nullptr);
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ((rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2], static_cast<int>(pixels[i])) << i;
  stbi_image_free(rgb);
  // No temporary is left beside it, whatever its name.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(path + "."), std::string::npos) << entry.path();
  std::remove(path.c_str());
}

TEST(Png, FailedWriteLeavesNoFile) {
  const uint32_t pixel = 0;
  std::string error;
  // The test needs this directory to be absent from the working directory, so that the file cannot
  // be created.
  const std::string path = "no_such_directory/out.png";
  EXPECT_FALSE(gui::writePng(path, gui::PixelView{&pixel, 1, 1}, &error));
  EXPECT_NE(error.find("no_such_directory/out.png"), std::string::npos) << error;
  EXPECT_FALSE(exists(path));
  // A view of no pixels must be refused too, although this path could be written.
  EXPECT_FALSE(gui::writePng("empty.png", gui::PixelView{nullptr, 0, 0}, &error));
  EXPECT_FALSE(exists("empty.png"));
  EXPECT_FALSE(error.empty());
}

}  // namespace
