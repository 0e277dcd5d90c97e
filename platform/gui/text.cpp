#include "gui/text.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "gui/draw_context.h"

namespace gui {
namespace embedded {
extern const unsigned char kFontData[];
extern const size_t kFontSize;
}  // namespace embedded

namespace {

const float kNormalFontEmPx = 12.0f;  // "Arial 12 px": the em square is 12 px

int32_t roundPx(float v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

Typeface::Typeface(float emPx) : ascentPx(0), descentPx(0) {
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, embedded::kFontData, stbtt_GetFontOffsetForIndex(embedded::kFontData, 0))) return;
  const float scale = stbtt_ScaleForMappingEmToPixels(&font, emPx);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  ascentPx = roundPx(ascent * scale);
  descentPx = roundPx(-descent * scale);
  for (int c = 0; c < 256; ++c) {
    Glyph& g = glyphs[c];
    const int index = stbtt_FindGlyphIndex(&font, c);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
    g.advance = roundPx(advance * scale);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font, index, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) continue;
    g.left = x0;
    g.top = y0;
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
    stbtt_MakeGlyphBitmap(&font, g.coverage.data(), g.width, g.height, g.width, scale, scale, index);
  }
}

int32_t Typeface::width(const char* text) const {
  int32_t w = 0;
  for (const char* c = text; *c; ++c) w += glyphs[static_cast<unsigned char>(*c)].advance;
  return w;
}

const Typeface& typeface(int32_t) {
  static const Typeface normal(kNormalFontEmPx);
  return normal;
}

const Typeface& typefaceAt(float emPx) {
  if (emPx == kNormalFontEmPx) return typeface(kNormalFont);
  // A handful of sizes ever: a short list searched in order. Locked, since
  // editors of two hosts in one process may draw on two threads; the faces
  // themselves never move or change once made.
  static std::mutex lock;
  static std::vector<std::pair<float, std::unique_ptr<Typeface>>> faces;
  std::lock_guard<std::mutex> guard(lock);
  for (const auto& face : faces)
    if (face.first == emPx) return *face.second;
  faces.emplace_back(emPx, std::unique_ptr<Typeface>(new Typeface(emPx)));
  return *faces.back().second;
}

}  // namespace gui
