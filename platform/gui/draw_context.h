// Software drawing into a 0x00RRGGBB pixel buffer: the same pixels on every
// OS. Every operation stays inside the clip rectangle and the buffer.
//
// Threads: UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/geometry.h"

class CBitmap;

namespace gui {
class Typeface;
}

enum class CTextAlign { kLeft, kCenter, kRight };

// What strokePolyline works in, kept by whoever paints often so that a line
// allocates nothing: the cells are all 0 between lines.
struct CStrokeScratch {
  std::vector<uint8_t> cells;
  std::vector<int32_t> spans;
};

// Font numbers for setFont / drawString.
enum CFontId {
  kNormalFont = 3,  // Arial-metric sans serif, 12 px em, regular
};

class CDrawContext {
 public:
  // width x height px, row after row, top row first; the buffer stays the
  // caller's, and so does `scratch` if given (else the context keeps its own).
  CDrawContext(uint32_t* pixels, int32_t width, int32_t height, CStrokeScratch* scratch = nullptr);

  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }

  // Limits all drawing to this rectangle (intersected with the buffer).
  void setClipRect(const CRect& clip);
  const CRect& getClipRect() const { return clip; }

  void fillRect(const CRect& rect, CColor color);
  // A 1 px outline just inside rect.
  void frameRect(const CRect& rect, CColor color);
  // Copies bitmap pixels from `offset` on into rect; parts outside the bitmap stay untouched.
  void drawBitmap(const CBitmap& bitmap, const CRect& rect, const CPoint& offset);
  // As drawBitmap, leaving out every pixel of exactly the colour `transparent`.
  void drawBitmapTransparent(const CBitmap& bitmap, const CRect& rect, const CPoint& offset, CColor transparent);
  // One line of text (bytes as Latin-1), centred horizontally and vertically
  // in rect, anti-aliased over what is already there.
  void drawString(const char* text, const CRect& rect, CColor color, int32_t font = kNormalFont);
  // One line in the face of emPx px (any size, see gui::typefaceAt), placed
  // by `align` inside rect and centred vertically; drawString's pixels for
  // kNormalFont's size and kCenter.
  void drawText(const char* text, const CRect& rect, CColor color, float emPx, CTextAlign align = CTextAlign::kCenter);
  static int32_t getTextWidth(const char* text, float emPx);

  // An anti-aliased line through the n points (px, pixel centres at +0.5)
  // with round joins, halfWidth px either side; overlapping segments cover
  // a pixel once.
  void strokePolyline(const float* xs, const float* ys, int32_t n, float halfWidth, CColor color);

  // Areas redrawn since the last takeDamage; the frame presents them.
  void addDamage(const CRect& rect);
  std::vector<CRect> takeDamage();

 private:
  void blend(int32_t x, int32_t y, uint32_t color, unsigned coverage);
  void drawWithFace(const gui::Typeface& face, const char* text, int32_t x, const CRect& rect, uint32_t color);

  uint32_t* pixels;
  int32_t width;   // px
  int32_t height;  // px
  CRect clip;
  std::vector<CRect> damage;
  CStrokeScratch* sharedScratch;
  CStrokeScratch ownScratch;
};
