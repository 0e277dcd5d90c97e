/*
 * Holds reference-counted bitmaps and decodes BMP data into rows of 0x00RRGGBB pixels, top row
 * first. A bitmap made from a resource ID goes through gui::loadBitmapResource to decodeBmp, and
 * stays empty if either fails. decodeBmp checks the header, the masks and the pixel range against
 * the input size before it allocates or reads a pixel, and fills its result at the very end.
 * Drawing is passed on to the context, with the bitmap's own transparent colour where one applies.
 */
#include "gui/bitmap.h"

#include "gui/draw_context.h"

CBitmap::CBitmap(int32_t resourceID)
    : resourceID(resourceID), references(1), width(0), height(0), transparentColor(kWhiteCColor) {
  gui::DecodedBitmap decoded;
  if (gui::loadBitmapResource(resourceID, decoded)) {
    width = decoded.width;
    height = decoded.height;
    pixels.swap(decoded.pixels);
  }
}

CBitmap::CBitmap(int32_t width, int32_t height, const uint32_t* source)
    : resourceID(0), references(1), width(0), height(0), transparentColor(kWhiteCColor) {
  // A null source or a side that is not positive leaves an empty bitmap, so getPixels answers
  // null.
  if (source && width > 0 && height > 0) {
    this->width = width;
    this->height = height;
    pixels.assign(source, source + static_cast<size_t>(width) * height);
  }
}

void CBitmap::forget() {
  // Nothing may touch the object after this, as the last reference deletes it.
  if (--references == 0) delete this;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (context) context->drawBitmap(*this, rect, offset);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (context) context->drawBitmapTransparent(*this, rect, offset, transparentColor);
}

namespace gui {
namespace {

const size_t kFileHeaderSize = 14;  // bytes before the DIB in a .bmp file
const size_t kInfoHeaderSize = 40;  // the smallest header we read
const uint32_t kRgb = 0;            // uncompressed
const uint32_t kBitFields = 3;      // uncompressed, with colour masks
const int32_t kMaxSide = 1 << 15;   // px; far beyond any skin

uint32_t u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t u32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool decodeBmp(const unsigned char* data, size_t size, DecodedBitmap& out) {
  if (!data) return false;
  // Without the "BM" signature the data is taken as a packed DIB, whose header starts at byte 0.
  const bool file = size >= 2 && data[0] == 'B' && data[1] == 'M';
  const size_t dib = file ? kFileHeaderSize : 0;
  if (size < dib + kInfoHeaderSize) return false;
  const unsigned char* h = data + dib;
  const uint32_t headerSize = u32(h);
  const int32_t width = static_cast<int32_t>(u32(h + 4));
  const int32_t rawHeight = static_cast<int32_t>(u32(h + 8));
  const uint32_t bits = u16(h + 14);
  const uint32_t compression = u32(h + 16);
  const uint32_t coloursUsed = u32(h + 32);
  if (headerSize < kInfoHeaderSize || headerSize > size - dib) return false;
  // The height is bounded before its sign is dropped below, so the negation cannot overflow.
  if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide) return false;
  if (bits != 24 && bits != 32) return false;

  size_t masksEnd = dib + headerSize;
  if (compression == kBitFields) {
    // Only the masks of plain 0x00RRGGBB pixels; they follow a 40-byte header
    // or sit inside a longer one.
    const size_t masks = dib + kInfoHeaderSize;
    if (bits != 32 || size < masks + 12) return false;
    if (u32(data + masks) != 0x00ff0000u || u32(data + masks + 4) != 0x0000ff00u || u32(data + masks + 8) != 0xffu)
      return false;
    // A 40-byte header has its masks after it, so the pixels start 12 bytes later; a longer header
    // already counts them in its size.
    if (headerSize == kInfoHeaderSize) masksEnd += 12;
  } else if (compression != kRgb) {
    return false;
  }

  size_t offset = 0;
  if (file) {
    offset = u32(data + 10);
    // The file names its own pixel offset, which may not point back into the header or masks.
    if (offset < masksEnd) return false;
  } else {
    // A packed DIB has no such offset: the pixels follow the colour table, at 4 bytes an entry.
    // Dividing the space left, instead of multiplying the count, keeps a huge count from
    // overflowing.
    if (coloursUsed > (size - masksEnd) / 4) return false;
    offset = masksEnd + static_cast<size_t>(coloursUsed) * 4;
  }

  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  const size_t bytesPerPixel = bits / 8;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of
  // 16.
  const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~static_cast<size_t>(3);
  // The last row may come without its padding.
  const uint64_t needed = static_cast<uint64_t>(stride) * (height - 1) + static_cast<uint64_t>(width) * bytesPerPixel;
  // The size is compared after the subtraction is known not to wrap, and before memory is
  // allocated for the pixels.
  if (offset > size || size - offset < needed) return false;

  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    // Bottom-up data holds the last row first, so with 10 rows the target's row 0 is read from
    // stored row 9.
    const unsigned char* row = data + offset + stride * (topDown ? y : height - 1 - y);
    uint32_t* target = pixels.data() + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * bytesPerPixel;
      // Bytes are stored blue, green, red; the fourth byte of a 32-bit pixel is dropped.
      target[x] = (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
  }
  out.width = width;
  out.height = height;
  out.pixels.swap(pixels);
  return true;
}

}  // namespace gui
