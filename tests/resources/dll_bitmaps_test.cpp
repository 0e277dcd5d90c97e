// The built DLL carries the seven skin bitmaps as bitmap resources by ID, byte
// for byte the committed files less their file header, and GDI loads them at
// their sizes.
#include <gtest/gtest.h>
#include <windows.h>

#include "bmp_image.h"
#include "vst_host.h"

namespace {

// Each test loads the built module afresh and frees it afterwards. One test walks kSkinBitmaps and
// compares both the raw resource bytes and the bitmap GDI makes of them with the table and the
// committed files; the other looks up IDs that the table lacks.
class DllBitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(vsthost::defaultModulePath().c_str());
    ASSERT_NE(module, nullptr) << vsthost::defaultModulePath();
  }
  void TearDown() override { FreeLibrary(module); }

  HMODULE module = nullptr;
};

TEST_F(DllBitmaps, HoldsEachSkinBitmapByID) {
  for (const SkinBitmap& b : kSkinBitmaps) {
    SCOPED_TRACE(b.file);
    HRSRC found = FindResource(module, MAKEINTRESOURCE(b.id), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(data, nullptr);
    const std::vector<uint8_t> resource(data, data + SizeofResource(module, found));
    const BmpImage img = decodeDib(resource.data(), resource.size());
    EXPECT_EQ(img.width, b.width);
    EXPECT_EQ(img.height, b.height);
    const std::vector<uint8_t> file = readFile(skinPath(b));
    ASSERT_GT(file.size(), 14u);
    // The size check above keeps begin() + 14 inside the vector; a file that cannot be opened
    // comes back empty and stops there.
    EXPECT_TRUE(resource == std::vector<uint8_t>(file.begin() + 14, file.end()));

    HBITMAP bitmap = LoadBitmap(module, MAKEINTRESOURCE(b.id));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, b.width);
    EXPECT_EQ(info.bmHeight, b.height);
    DeleteObject(bitmap);
  }
}

TEST_F(DllBitmaps, HoldsNoOtherBitmap) {
  // 100 and 109 lie just outside the table's range, and 107 is the gap between 106 and 108.
  for (int id : {100, 107, 109}) EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP), nullptr) << id;
}

}  // namespace
