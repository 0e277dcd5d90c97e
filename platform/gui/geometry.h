// Pixel geometry and colours of the toolkit. Coordinates are px in the
// editor window, x to the right, y down; right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

struct CPoint {
  CPoint() : x(0), y(0) {}
  CPoint(int32_t x, int32_t y) : x(x), y(y) {}

  bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const CPoint& other) const { return !(*this == other); }

  int32_t x;
  int32_t y;
};

struct CRect {
  CRect() : left(0), top(0), right(0), bottom(0) {}
  CRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : left(left), top(top), right(right), bottom(bottom) {}

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  CRect& offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }
  // Shrinks by d px on every side.
  CRect inset(int32_t d) const { return CRect(left + d, top + d, right - d, bottom - d); }
  // Empty (all zero) when the two do not overlap.
  CRect intersection(const CRect& other) const {
    CRect r(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom));
    return r.isEmpty() ? CRect() : r;
  }

  bool operator==(const CRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const CRect& other) const { return !(*this == other); }

  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct CColor {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

inline bool operator==(const CColor& a, const CColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(const CColor& a, const CColor& b) { return !(a == b); }

constexpr CColor kWhiteCColor = {255, 255, 255};
constexpr CColor kBlackCColor = {0, 0, 0};

namespace gui {

// The 0x00RRGGBB form of the pixel buffers.
inline uint32_t toPixel(CColor c) {
  return (static_cast<uint32_t>(c.red) << 16) | (static_cast<uint32_t>(c.green) << 8) | c.blue;
}

}  // namespace gui
