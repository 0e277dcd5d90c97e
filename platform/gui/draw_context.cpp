/*
 * Draws filled boxes, bitmaps, text and thick anti-aliased lines in software into a 32-bit pixel
 * buffer passed to the constructor. Writes are confined to clip, which is itself kept inside the
 * buffer, so the loops index pixels without further bounds checks. Fills and bitmap copies
 * overwrite pixels, while text and lines go through blend, which mixes colours by a coverage of 0
 * to 255. Damage is kept apart from drawing: addDamage gathers rectangles and takeDamage hands
 * them over, and no drawing method here records any.
 */
#include "gui/draw_context.h"

#include <algorithm>
#include <cmath>

#include "gui/bitmap.h"
#include "gui/text.h"

// Null pixels force a 0 by 0 surface, so clip is empty and nothing is written. clip reads the
// members through this->, not the parameters, so width and height must be declared before it.
CDrawContext::CDrawContext(uint32_t* pixels, int32_t width, int32_t height)
    : pixels(pixels), width(pixels ? width : 0), height(pixels ? height : 0), clip(0, 0, this->width, this->height) {}

// Replaces the previous clip rather than narrowing it. The intersection with the surface is what
// keeps every later write in bounds.
void CDrawContext::setClipRect(const CRect& rect) { clip = rect.intersection(CRect(0, 0, width, height)); }

void CDrawContext::fillRect(const CRect& rect, CColor color) {
  const CRect r = rect.intersection(clip);
  const uint32_t p = gui::toPixel(color);
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) pixels[static_cast<size_t>(y) * width + x] = p;
}

void CDrawContext::frameRect(const CRect& rect, CColor color) {
  // Without this test a rectangle of zero width would still get a 1 px column from the edge fills
  // below.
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
  // Example across: rect.left 10, offset.x 3 and a bitmap 20 wide place it at 7..27, so x = 10
  // reads column 3. Parts of rect the bitmap doesn't reach stay untouched.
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
    // The match is on the whole 32-bit value, so a nearly equal colour is still drawn.
    if (p != key) pixels[i] = p;
  });
}

// coverage must not exceed 255, or the unsigned 255 - coverage wraps.
void CDrawContext::blend(int32_t x, int32_t y, uint32_t color, unsigned coverage) {
  if (!clip.pointInside(CPoint(x, y)) || coverage == 0) return;
  uint32_t& pixel = pixels[static_cast<size_t>(y) * width + x];
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned under = (pixel >> shift) & 0xff;
    const unsigned over = (color >> shift) & 0xff;
    // Adding 127 rounds to nearest: 100 under 200 at coverage 64 gives (19100 + 12800 + 127) / 255
    // = 125. Bits 24 to 31 of the result stay 0.
    result |= ((under * (255 - coverage) + over * coverage + 127) / 255) << shift;
  }
  pixel = result;
}

// rect only positions the text; clip is what bounds it, so a long string can run past rect.
void CDrawContext::drawString(const char* text, const CRect& rect, CColor color, int32_t font) {
  if (!text) return;
  const gui::Typeface& face = gui::typeface(font);
  drawWithFace(face, text, rect.left + gui::floorHalf(rect.width() - face.width(text)), rect, gui::toPixel(color));
}

void CDrawContext::drawText(const char* text, const CRect& rect, CColor color, float emPx, CTextAlign align) {
  if (!text) return;
  const gui::Typeface& face = gui::typefaceAt(emPx);
  int32_t x = rect.left;
  if (align == CTextAlign::kCenter) x += gui::floorHalf(rect.width() - face.width(text));
  if (align == CTextAlign::kRight) x = rect.right - face.width(text);
  drawWithFace(face, text, x, rect, gui::toPixel(color));
}

int32_t CDrawContext::getTextWidth(const char* text, float emPx) {
  return text ? gui::typefaceAt(emPx).width(text) : 0;
}

void CDrawContext::blendPixel(int32_t x, int32_t y, CColor color, unsigned coverage) {
  blend(x, y, gui::toPixel(color), coverage > 255 ? 255 : coverage);
}

void CDrawContext::strokePolyline(const float* xs, const float* ys, int32_t n, float halfWidth, CColor color) {
  // Far beyond any window (px): what lies past it, or is not a number (the curve of a value a host set to
  // NaN), draws nothing, so every bound below fits an int32_t and every distance stays finite.
  constexpr float kFarPx = 16777216.0f;
  // The tests are phrased as a negated "in range" because comparisons with NaN are false, so NaN
  // is rejected too.
  if (!xs || !ys || n < 1 || !(halfWidth > 0 && halfWidth <= kFarPx)) return;
  for (int32_t i = 0; i < n; ++i)
    if (!(std::fabs(xs[i]) <= kFarPx && std::fabs(ys[i]) <= kFarPx)) return;
  float minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
  for (int32_t i = 1; i < n; ++i) {
    minX = std::min(minX, xs[i]);
    maxX = std::max(maxX, xs[i]);
    minY = std::min(minY, ys[i]);
    maxY = std::max(maxY, ys[i]);
  }
  // Coverage reaches 0 at halfWidth + 0.5 from a pixel's centre; the rest is margin.
  const float reach = halfWidth + 1.0f;
  const CRect box = CRect(static_cast<int32_t>(std::floor(minX - reach)), static_cast<int32_t>(std::floor(minY - reach)),
                          static_cast<int32_t>(std::ceil(maxX + reach)) + 1,
                          static_cast<int32_t>(std::ceil(maxY + reach)) + 1)
                        .intersection(clip);
  if (box.isEmpty()) return;
  // The largest coverage any segment gives each pixel, blended once at the end.
  std::vector<uint8_t> coverage(static_cast<size_t>(box.width()) * box.height(), 0);
  // The last round joins the final point to itself, which lets a single point draw a round dot.
  for (int32_t i = 0; i < n; ++i) {
    const float ax = xs[i], ay = ys[i];
    const float bx = xs[i + 1 < n ? i + 1 : i], by = ys[i + 1 < n ? i + 1 : i];
    const float dx = bx - ax, dy = by - ay;
    const float lengthSquared = dx * dx + dy * dy;
    const CRect r = CRect(static_cast<int32_t>(std::floor(std::min(ax, bx) - reach)),
                          static_cast<int32_t>(std::floor(std::min(ay, by) - reach)),
                          static_cast<int32_t>(std::ceil(std::max(ax, bx) + reach)) + 1,
                          static_cast<int32_t>(std::ceil(std::max(ay, by) + reach)) + 1)
                        .intersection(box);
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        const float px = x + 0.5f - ax, py = y + 0.5f - ay;
        float t = lengthSquared > 0 ? (px * dx + py * dy) / lengthSquared : 0.0f;
        // Clamping t to the segment measures distance to the nearer end beyond it, which rounds
        // caps and joins.
        t = std::min(1.0f, std::max(0.0f, t));
        const float ex = px - t * dx, ey = py - t * dy;
        // Coverage falls from full to none over 1 px around the edge: with halfWidth 1, a distance
        // of 1.25 gives c = 0.25 and v = 64.
        const float c = halfWidth + 0.5f - std::sqrt(ex * ex + ey * ey);
        if (c <= 0) continue;
        const unsigned v = c >= 1 ? 255u : static_cast<unsigned>(c * 255.0f + 0.5f);
        uint8_t& cell = coverage[static_cast<size_t>(y - box.top) * box.width() + (x - box.left)];
        // Taking the maximum keeps joins even: blending two overlapping segments of 128 each would
        // give about 192.
        if (v > cell) cell = static_cast<uint8_t>(v);
      }
    }
  }
  const uint32_t p = gui::toPixel(color);
  for (int32_t y = box.top; y < box.bottom; ++y)
    for (int32_t x = box.left; x < box.right; ++x)
      if (const uint8_t c = coverage[static_cast<size_t>(y - box.top) * box.width() + (x - box.left)]) blend(x, y, p, c);
}

void CDrawContext::drawWithFace(const gui::Typeface& face, const char* text, int32_t x, const CRect& rect,
                                uint32_t p) {
  const int32_t baseline = rect.top + gui::floorHalf(rect.height() - face.lineHeight()) + face.ascent();
  for (const char* c = text; *c; ++c) {
    // The cast keeps bytes above 127 from becoming negative where char is signed. Each byte
    // selects one glyph, so multi-byte encodings are not decoded.
    const gui::Glyph& g = face.glyph(static_cast<unsigned char>(*c));
    for (int32_t row = 0; row < g.height; ++row)
      for (int32_t column = 0; column < g.width; ++column)
        blend(x + g.left + column, baseline + g.top + row, p, g.coverage[static_cast<size_t>(row) * g.width + column]);
    x += g.advance;
  }
}

// Limited to the surface, not to clip. Overlapping rectangles are kept separately, and empty ones
// are dropped.
void CDrawContext::addDamage(const CRect& rect) {
  const CRect r = rect.intersection(CRect(0, 0, width, height));
  if (!r.isEmpty()) damage.push_back(r);
}

std::vector<CRect> CDrawContext::takeDamage() {
  std::vector<CRect> taken;
  // The swap leaves the member list empty, so each rectangle is handed out once.
  taken.swap(damage);
  return taken;
}
