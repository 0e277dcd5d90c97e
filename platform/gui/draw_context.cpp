#include "gui/draw_context.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gui/bitmap.h"
#include "gui/text.h"

CDrawContext::CDrawContext(uint32_t* pixels, int32_t width, int32_t height, CStrokeScratch* scratch)
    : pixels(pixels),
      width(pixels ? width : 0),
      height(pixels ? height : 0),
      clip(0, 0, this->width, this->height),
      sharedScratch(scratch) {}

// Replaces the previous clip rather than narrowing it. The intersection with the surface is what
// keeps every later write in bounds.
void CDrawContext::setClipRect(const CRect& rect) { clip = rect.intersection(CRect(0, 0, width, height)); }

void CDrawContext::fillRect(const CRect& rect, CColor color) {
  const CRect r = rect.intersection(clip);
  const uint32_t p = gui::toPixel(color);
  // Row pointers held locally: a store through pixels could otherwise change
  // width as far as the compiler knows, which keeps it from filling in wide stores.
  for (int32_t y = r.top; y < r.bottom; ++y) std::fill(pixels + static_cast<size_t>(y) * width + r.left, pixels + static_cast<size_t>(y) * width + r.right, p);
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

namespace {

// A segment of a stroke: from a by d, and halfWidth + 0.5.
struct Segment {
  float ax, ay, dx, dy, lengthSquared, edge;
};

// The segment's coverage of `count` pixels from (x, y) on, one `step` cells
// apart in `cells` (from the first pixel's), along a row (alongRow) or down a
// column, kept where it is larger than what a cell holds: 0 where the pixel's
// centre lies halfWidth + 0.5 px or farther from the segment, full within
// 1 px of that, and linear between.
void cover(const Segment& s, int32_t x, int32_t y, bool alongRow, int32_t count, uint8_t* cells, size_t step) {
#if defined(__SSE2__)
  // Four pixels at once with the same IEEE operations, so the same bits.
  const __m128 dx = _mm_set1_ps(s.dx), dy = _mm_set1_ps(s.dy);
  const __m128 lengthSquared = _mm_set1_ps(s.lengthSquared), edge = _mm_set1_ps(s.edge);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f),
               full = _mm_set1_ps(255.0f);
  const bool along = s.lengthSquared > 0;
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
  const __m128 fixed = _mm_set1_ps(alongRow ? y + 0.5f - s.ay : x + 0.5f - s.ax);
  const __m128 start = _mm_set1_ps(alongRow ? s.ax : s.ay);
  for (int32_t i = 0; i < count; i += 4) {
    const __m128 moving = _mm_sub_ps(
        _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32((alongRow ? x : y) + i), lanes)), half), start);
    const __m128 px = alongRow ? moving : fixed, py = alongRow ? fixed : moving;
    __m128 t = along ? _mm_div_ps(_mm_add_ps(_mm_mul_ps(px, dx), _mm_mul_ps(py, dy)), lengthSquared) : zero;
    t = _mm_min_ps(_mm_max_ps(t, zero), one);
    const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(t, dx)), ey = _mm_sub_ps(py, _mm_mul_ps(t, dy));
    const __m128 c = _mm_sub_ps(edge, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey))));
    // c <= 0: nothing; c >= 1: 255; else c * 255 + 0.5 truncated.
    const __m128 whole = _mm_cmpge_ps(c, one);
    __m128 v = _mm_or_ps(_mm_and_ps(whole, full), _mm_andnot_ps(whole, _mm_add_ps(_mm_mul_ps(c, full), half)));
    v = _mm_and_ps(v, _mm_cmpgt_ps(c, zero));
    int32_t covered[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(covered), _mm_cvttps_epi32(v));
    const int32_t n = count - i < 4 ? count - i : 4;
    uint8_t* cell = cells + static_cast<size_t>(i) * step;
    for (int32_t j = 0; j < n; ++j, cell += step)
      if (covered[j] > *cell) *cell = static_cast<uint8_t>(covered[j]);
  }
#else
  for (int32_t i = 0; i < count; ++i) {
    const float px = (alongRow ? x + i : x) + 0.5f - s.ax, py = (alongRow ? y : y + i) + 0.5f - s.ay;
    float t = s.lengthSquared > 0 ? (px * s.dx + py * s.dy) / s.lengthSquared : 0.0f;
    t = std::min(1.0f, std::max(0.0f, t));
    const float ex = px - t * s.dx, ey = py - t * s.dy;
    const float c = s.edge - std::sqrt(ex * ex + ey * ey);
    if (c <= 0) continue;
    const unsigned v = c >= 1 ? 255u : static_cast<unsigned>(c * 255.0f + 0.5f);
    uint8_t& cell = cells[static_cast<size_t>(i) * step];
    if (v > cell) cell = static_cast<uint8_t>(v);
  }
#endif
}

// The cells of `first` .. `end` - 1 on one line across (a row or a column)
// whose centres can lie within `far` of the segment: those within `far` of
// the part of it within `far` of the line. False when there are none.
// perD: 1 / d, or 0 for a d of 0.
inline bool nearSpan(double a, double perD, double otherA, double otherD, double line, double far, int32_t low,
                     int32_t high, int32_t* first, int32_t* end) {
  double t0 = 0.0, t1 = 1.0;
  if (perD != 0.0) {
    t0 = (line - far - a) * perD;
    t1 = (line + far - a) * perD;
    if (t0 > t1) std::swap(t0, t1);
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    if (t0 > t1) return false;
  }
  const double p0 = otherA + t0 * otherD, p1 = otherA + t1 * otherD;
  *first = std::max(low, static_cast<int32_t>(std::floor(std::min(p0, p1) - far - 0.5)) + 1);
  *end = std::min(high, static_cast<int32_t>(std::floor(std::max(p0, p1) + far - 0.5)) + 1);
  return *first < *end;
}

// Mixes color over a pixel by coverage 1..255.
inline uint32_t mixed(uint32_t pixel, uint32_t color, unsigned coverage) {
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned under = (pixel >> shift) & 0xff;
    const unsigned over = (color >> shift) & 0xff;
    result |= ((under * (255 - coverage) + over * coverage + 127) / 255) << shift;
  }
  return result;
}

}  // namespace

void CDrawContext::strokePolyline(const float* xs, const float* ys, int32_t n, float halfWidth, CColor color) {
  // Far beyond any window (px): what lies past it, or is not a number (the curve of a value a host set to
  // NaN), draws nothing, so every bound below fits an int32_t and every distance stays finite.
  constexpr float kFarPx = 16777216.0f;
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
  const float reach = halfWidth + 1.0f;
  const CRect box = CRect(static_cast<int32_t>(std::floor(minX - reach)), static_cast<int32_t>(std::floor(minY - reach)),
                          static_cast<int32_t>(std::ceil(maxX + reach)) + 1,
                          static_cast<int32_t>(std::ceil(maxY + reach)) + 1)
                        .intersection(clip);
  if (box.isEmpty()) return;
  // The largest coverage any segment gives each pixel, blended once at the
  // end. The cells stay zero between calls, and only the span of each row
  // that a segment may have reached is visited again.
  CStrokeScratch& scratch = sharedScratch ? *sharedScratch : ownScratch;
  std::vector<uint8_t>& cells = scratch.cells;
  std::vector<int32_t>& spans = scratch.spans;
  const size_t boxWidth = static_cast<size_t>(box.width()), rows = static_cast<size_t>(box.height());
  if (cells.size() < boxWidth * rows) cells.resize(boxWidth * rows, 0);
  if (spans.size() < 2 * rows) spans.resize(2 * rows);
  for (size_t y = 0; y < rows; ++y) spans[2 * y] = box.right, spans[2 * y + 1] = box.left;
  uint8_t* const coverage = cells.data();
  auto cellAt = [&](int32_t x, int32_t y) {
    return coverage + static_cast<size_t>(y - box.top) * boxWidth + static_cast<size_t>(x - box.left);
  };
  auto widen = [&](int32_t y, int32_t first, int32_t end) {
    int32_t* const span = &spans[2 * static_cast<size_t>(y - box.top)];
    span[0] = std::min(span[0], first);
    span[1] = std::max(span[1], end);
  };
  // Only pixels whose centres lie within `far` of the segment, across and
  // along, can be covered: the margin over halfWidth + 0.5 outweighs the
  // rounding of the bounds.
  const float edge = halfWidth + 0.5f;
  const double far = static_cast<double>(edge) + 1.0 / 64;
  for (int32_t i = 0; i < n; ++i) {
    const float ax = xs[i], ay = ys[i];
    const float bx = xs[i + 1 < n ? i + 1 : i], by = ys[i + 1 < n ? i + 1 : i];
    const float dx = bx - ax, dy = by - ay;
    const Segment segment = {ax, ay, dx, dy, dx * dx + dy * dy, edge};
    const CRect r = CRect(static_cast<int32_t>(std::floor(std::min(ax, bx) - reach)),
                          static_cast<int32_t>(std::floor(std::min(ay, by) - reach)),
                          static_cast<int32_t>(std::ceil(std::max(ax, bx) + reach)) + 1,
                          static_cast<int32_t>(std::ceil(std::max(ay, by) + reach)) + 1)
                        .intersection(box);
    if (r.isEmpty()) continue;
    const double perX = dx != 0.0f ? 1.0 / dx : 0.0, perY = dy != 0.0f ? 1.0 / dy : 0.0;
    int32_t first, end;
    if (std::fabs(dy) > std::fabs(dx)) {
      // Steep: down the columns, so that a vector's lanes run along the segment.
      for (int32_t x = r.left; x < r.right; ++x) {
        if (!nearSpan(ax, perX, ay, dy, x + 0.5, far, r.top, r.bottom, &first, &end)) continue;
        cover(segment, x, first, false, end - first, cellAt(x, first), boxWidth);
      }
      for (int32_t y = r.top; y < r.bottom; ++y) widen(y, r.left, r.right);
    } else {
      for (int32_t y = r.top; y < r.bottom; ++y) {
        if (!nearSpan(ay, perY, ax, dx, y + 0.5, far, r.left, r.right, &first, &end)) continue;
        cover(segment, first, y, true, end - first, cellAt(first, y), 1);
        widen(y, first, end);
      }
    }
  }
  const uint32_t p = gui::toPixel(color);
  for (int32_t y = box.top; y < box.bottom; ++y) {
    const int32_t* const span = &spans[2 * static_cast<size_t>(y - box.top)];
    if (span[0] >= span[1]) continue;
    uint8_t* cell = cellAt(span[0], y);
    uint32_t* pixel = pixels + static_cast<size_t>(y) * width + span[0];
    int32_t x = span[0];
#if defined(__SSE2__)
    // Sixteen cells at a time past those nothing covered.
    for (; x + 16 <= span[1]; x += 16, cell += 16, pixel += 16) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_setzero_si128())) == 0xffff) continue;
      for (int j = 0; j < 16; ++j)
        if (cell[j]) pixel[j] = mixed(pixel[j], p, cell[j]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), _mm_setzero_si128());
    }
#endif
    for (; x < span[1]; ++x, ++cell, ++pixel) {
      if (*cell) *pixel = mixed(*pixel, p, *cell);
      *cell = 0;
    }
  }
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
