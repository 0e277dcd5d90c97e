// The embedded table, as the toolkit finds it once the table has registered
// itself, serves each skin bitmap by its resource ID, byte for byte the
// committed file, and nothing for any other ID.
#include <gtest/gtest.h>

#include <climits>

#include "bmp_image.h"
#include "gui/module_resources.h"

namespace {

TEST(EmbeddedBitmaps, ServeTheCommittedFilesByID) {
  for (const SkinBitmap& b : kSkinBitmaps) {
    const gui::EmbeddedResource* found = gui::embeddedBitmap(b.id);
    ASSERT_NE(found, nullptr) << b.id;
    EXPECT_EQ(found->id, b.id);
    const std::vector<uint8_t> file = readFile(skinPath(b));
    ASSERT_FALSE(file.empty()) << b.file;
    EXPECT_EQ(std::vector<uint8_t>(found->data, found->data + found->size), file) << b.file;
  }
}

TEST(EmbeddedBitmaps, UnknownIDsFindNothing) {
  for (int id : {0, -1, 1, 100, 107, 109, 10104, INT_MIN, INT_MAX}) EXPECT_EQ(gui::embeddedBitmap(id), nullptr) << id;
}

}  // namespace
