// Reference-counted bitmaps, found by resource ID: the module's bitmap
// resources on Windows, the embedded table (module_resources.h) elsewhere.
//
// Threads: UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/geometry.h"

class CDrawContext;

class CBitmap {
 public:
  // 0 x 0 px when the resource is missing or not a bitmap we can read.
  explicit CBitmap(int32_t resourceID);
  // width x height px of 0x00RRGGBB, top row first, copied.
  CBitmap(int32_t width, int32_t height, const uint32_t* pixels);
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  // The count starts at 1 with the creator; forget deletes the bitmap at 0.
  void remember() { ++references; }
  void forget();
  int32_t getNbReference() const { return references; }

  int32_t getResourceID() const { return resourceID; }
  int32_t getWidth() const { return width; }    // px
  int32_t getHeight() const { return height; }  // px
  // Null when the bitmap is empty.
  const uint32_t* getPixels() const { return pixels.empty() ? nullptr : pixels.data(); }

  // drawTransparent leaves out this colour; white (255, 255, 255) until set.
  void setTransparentColor(CColor color) { transparentColor = color; }
  CColor getTransparentColor() const { return transparentColor; }

  void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
  void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());

 private:
  ~CBitmap() = default;

  int32_t resourceID;
  int32_t references;
  int32_t width;
  int32_t height;
  std::vector<uint32_t> pixels;
  CColor transparentColor;
};

namespace gui {

struct DecodedBitmap {
  int32_t width = 0;   // px
  int32_t height = 0;  // px
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// A whole .bmp file or a packed DIB (header and pixels, as a Windows bitmap
// resource holds it): 24 or 32 bits per pixel, uncompressed, bottom-up or
// top-down. False, and `out` untouched, for anything else or truncated data.
bool decodeBmp(const unsigned char* data, size_t size, DecodedBitmap& out);

// The module's bitmap resource `id`, decoded; one source file per OS.
bool loadBitmapResource(int32_t id, DecodedBitmap& out);

}  // namespace gui
