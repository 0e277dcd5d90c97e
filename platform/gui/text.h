// Text for the read-outs: glyphs rasterised once from the embedded font with
// integer pen positions, so every OS draws the same coverage values.
#pragma once

#include <cstdint>
#include <vector>

namespace gui {

struct Glyph {
  int32_t advance = 0;  // px, rounded
  int32_t left = 0;     // px from the pen to the coverage box
  int32_t top = 0;      // px from the baseline to the coverage box (negative: above)
  int32_t width = 0;    // px
  int32_t height = 0;   // px
  std::vector<uint8_t> coverage;  // 0..255, row after row
};

class Typeface {
 public:
  // A byte's glyph, the byte taken as a Latin-1 code point.
  const Glyph& glyph(unsigned char c) const { return glyphs[c]; }
  int32_t width(const char* text) const;  // px, sum of the advances
  int32_t ascent() const { return ascentPx; }
  int32_t lineHeight() const { return ascentPx + descentPx; }

  Typeface(float emPx);

 private:
  Glyph glyphs[256];
  int32_t ascentPx;
  int32_t descentPx;
};

// The typeface of a font number; unknown numbers get kNormalFont's.
const Typeface& typeface(int32_t font);
// The same face at any em size (px), rasterised once per size and kept for
// the life of the process. Any thread.
const Typeface& typefaceAt(float emPx);

// floor(n / 2), also for negative n (centring text wider than its box).
inline int32_t floorHalf(int32_t n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

}  // namespace gui
