#include "gui/draw_context.h"

#include "gui/bitmap.h"
#include "gui/text.h"

CDrawContext::CDrawContext(uint32_t* pixels, int32_t width, int32_t height)
    : pixels(pixels), width(pixels ? width : 0), height(pixels ? height : 0), clip(0, 0, this->width, this->height) {}

void CDrawContext::setClipRect(const CRect& rect) { clip = rect.intersection(CRect(0, 0, width, height)); }

void CDrawContext::fillRect(const CRect& rect, CColor color) {
  const CRect r = rect.intersection(clip);
  const uint32_t p = gui::toPixel(color);
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) pixels[static_cast<size_t>(y) * width + x] = p;
}

void CDrawContext::frameRect(const CRect& rect, CColor color) {
  if (rect.isEmpty()) return;
  fillRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), color);
  fillRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), color);
  fillRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), color);
  fillRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), color);
}

namespace {

// Visits each pixel of rect that lies inside the clip and has a source
// pixel in the bitmap, with (destination index, source pixel).
template <typename Put>
void copyBitmap(const CBitmap& bitmap, const CRect& rect, const CPoint& offset, const CRect& clip, int32_t stride,
                Put put) {
  const uint32_t* source = bitmap.getPixels();
  if (!source) return;
  // The bitmap's area placed so that its pixel `offset` lands on rect's corner.
  const CRect placed(rect.left - offset.x, rect.top - offset.y, rect.left - offset.x + bitmap.getWidth(),
                     rect.top - offset.y + bitmap.getHeight());
  const CRect r = rect.intersection(clip).intersection(placed);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const uint32_t* row = source + static_cast<size_t>(y - placed.top) * bitmap.getWidth();
    for (int32_t x = r.left; x < r.right; ++x) put(static_cast<size_t>(y) * stride + x, row[x - placed.left]);
  }
}

}  // namespace

void CDrawContext::drawBitmap(const CBitmap& bitmap, const CRect& rect, const CPoint& offset) {
  copyBitmap(bitmap, rect, offset, clip, width, [this](size_t i, uint32_t p) { pixels[i] = p; });
}

void CDrawContext::drawBitmapTransparent(const CBitmap& bitmap, const CRect& rect, const CPoint& offset,
                                         CColor transparent) {
  const uint32_t key = gui::toPixel(transparent);
  copyBitmap(bitmap, rect, offset, clip, width, [this, key](size_t i, uint32_t p) {
    if (p != key) pixels[i] = p;
  });
}

void CDrawContext::blend(int32_t x, int32_t y, uint32_t color, unsigned coverage) {
  if (!clip.pointInside(CPoint(x, y)) || coverage == 0) return;
  uint32_t& pixel = pixels[static_cast<size_t>(y) * width + x];
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned under = (pixel >> shift) & 0xff;
    const unsigned over = (color >> shift) & 0xff;
    result |= ((under * (255 - coverage) + over * coverage + 127) / 255) << shift;
  }
  pixel = result;
}

void CDrawContext::drawString(const char* text, const CRect& rect, CColor color, int32_t font) {
  if (!text) return;
  const gui::Typeface& face = gui::typeface(font);
  const uint32_t p = gui::toPixel(color);
  int32_t x = rect.left + gui::floorHalf(rect.width() - face.width(text));
  const int32_t baseline = rect.top + gui::floorHalf(rect.height() - face.lineHeight()) + face.ascent();
  for (const char* c = text; *c; ++c) {
    const gui::Glyph& g = face.glyph(static_cast<unsigned char>(*c));
    for (int32_t row = 0; row < g.height; ++row)
      for (int32_t column = 0; column < g.width; ++column)
        blend(x + g.left + column, baseline + g.top + row, p, g.coverage[static_cast<size_t>(row) * g.width + column]);
    x += g.advance;
  }
}

int32_t CDrawContext::getStringWidth(const char* text, int32_t font) {
  return text ? gui::typeface(font).width(text) : 0;
}

void CDrawContext::addDamage(const CRect& rect) {
  const CRect r = rect.intersection(CRect(0, 0, width, height));
  if (!r.isEmpty()) damage.push_back(r);
}

std::vector<CRect> CDrawContext::takeDamage() {
  std::vector<CRect> taken;
  taken.swap(damage);
  return taken;
}
