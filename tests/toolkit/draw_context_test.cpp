// The drawing primitives put exactly the expected pixels, colour keying
// leaves out only the exact key colour, and nothing lands outside the clip
// or the buffer.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::coordinateBitmap;

const uint32_t kPaper = 0x123456;

struct Canvas {
  Canvas(int32_t w, int32_t h) : pixels(static_cast<size_t>(w) * h, kPaper), context(pixels.data(), w, h), width(w) {}
  uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int count(uint32_t p) const {
    int n = 0;
    for (uint32_t q : pixels) n += q == p;
    return n;
  }
  std::vector<uint32_t> pixels;
  CDrawContext context;
  int32_t width;
};

TEST(DrawContext, FillAndFrameCoverTheirPixelsOnly) {
  Canvas c(8, 6);
  c.context.fillRect(CRect(1, 1, 4, 3), CColor{1, 2, 3});
  EXPECT_EQ(c.count(0x010203), 6);
  EXPECT_EQ(c.at(1, 1), 0x010203u);
  EXPECT_EQ(c.at(3, 2), 0x010203u);
  EXPECT_EQ(c.at(4, 2), kPaper);

  Canvas f(8, 6);
  f.context.frameRect(CRect(1, 1, 6, 5), CColor{255, 0, 0});
  EXPECT_EQ(f.count(0xff0000), 5 + 5 + 2 + 2);  // a 5 x 4 outline
  EXPECT_EQ(f.at(1, 1), 0xff0000u);
  EXPECT_EQ(f.at(5, 4), 0xff0000u);
  EXPECT_EQ(f.at(2, 2), kPaper);
}

TEST(DrawContext, BitmapCopiesFromTheOffset) {
  Canvas c(6, 6);
  CBitmap* bitmap = coordinateBitmap(4, 4);
  c.context.drawBitmap(*bitmap, CRect(1, 1, 4, 3), CPoint(1, 2));
  EXPECT_EQ(c.at(1, 1), 1u + 256 * 2);
  EXPECT_EQ(c.at(3, 2), 3u + 256 * 3);
  EXPECT_EQ(c.at(4, 1), kPaper);
  // The rectangle reaches past the bitmap's right edge: those pixels stay.
  c.context.drawBitmap(*bitmap, CRect(0, 4, 6, 5), CPoint(2, 0));
  EXPECT_EQ(c.at(1, 4), 3u);
  EXPECT_EQ(c.at(2, 4), kPaper);
  bitmap->forget();
}

TEST(DrawContext, ColourKeyLeavesOutExactlyTheKey) {
  const uint32_t source[] = {0xffffff, 0xfeffff, 0xfffffe, 0x000000, 0xff00ff, 0xffffff};
  CBitmap* bitmap = new CBitmap(6, 1, source);
  Canvas c(6, 1);
  c.context.drawBitmapTransparent(*bitmap, CRect(0, 0, 6, 1), CPoint(), kWhiteCColor);
  const uint32_t keyedWhite[] = {kPaper, 0xfeffff, 0xfffffe, 0x000000, 0xff00ff, kPaper};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(c.at(x, 0), keyedWhite[x]) << "x " << x;

  Canvas m(6, 1);
  bitmap->setTransparentColor(CColor{255, 0, 255});
  bitmap->drawTransparent(&m.context, CRect(0, 0, 6, 1));
  const uint32_t keyedMagenta[] = {0xffffff, 0xfeffff, 0xfffffe, 0x000000, kPaper, 0xffffff};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(m.at(x, 0), keyedMagenta[x]) << "x " << x;
  bitmap->forget();
}

TEST(DrawContext, DrawingStaysInsideClipAndBuffer) {
  CBitmap* bitmap = coordinateBitmap(20, 20);
  const CRect outside[] = {CRect(-5, -5, 20, 20), CRect(-100, 2, -1, 3), CRect(3, 7, 3, 9), CRect(4, 4, 2, 2)};
  for (const CRect& r : outside) {
    Canvas c(6, 6);
    c.context.setClipRect(CRect(1, 1, 5, 5));
    c.context.fillRect(r, CColor{9, 9, 9});
    c.context.frameRect(r, CColor{9, 9, 9});
    c.context.drawBitmap(*bitmap, r, CPoint(-3, 4));
    c.context.drawString("0.46", r, kWhiteCColor);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 6; ++x)
        if (x == 0 || y == 0 || x == 5 || y == 5) {
          EXPECT_EQ(c.at(x, y), kPaper) << x << "," << y;
        }
  }
  Canvas c(6, 6);
  c.context.setClipRect(CRect(-10, -10, 100, 100));
  EXPECT_EQ(c.context.getClipRect(), CRect(0, 0, 6, 6));
  bitmap->forget();
}

// A curve with a point that is not a number, or past any window, draws nothing (and converts no such
// coordinate to a pixel index, which the sanitizer build would report); a sane one beside it draws.
TEST(DrawContext, PolylineWithPointsOffTheMapDrawsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float far = 3.0e38f;
  const struct {
    float x1, y1, halfWidth;
  } cases[] = {{nan, 3.0f, 1.0f}, {3.0f, nan, 1.0f}, {inf, 3.0f, 1.0f}, {-far, 3.0f, 1.0f},
               {3.0f, 3.0f, nan}, {3.0f, 3.0f, inf}, {3.0f, 3.0f, far}};
  for (const auto& k : cases) {
    Canvas c(8, 8);
    const float xs[] = {1.0f, k.x1, 6.0f}, ys[] = {1.0f, k.y1, 6.0f};
    c.context.strokePolyline(xs, ys, 3, k.halfWidth, kWhiteCColor);
    EXPECT_EQ(c.count(kPaper), 64) << k.x1 << "," << k.y1 << " half width " << k.halfWidth;
  }
  Canvas c(8, 8);
  const float xs[] = {1.0f, 3.0f, 6.0f}, ys[] = {1.0f, 3.0f, 6.0f};
  c.context.strokePolyline(xs, ys, 3, 1.0f, kWhiteCColor);
  EXPECT_LT(c.count(kPaper), 64);
}

// A polyline covers the pixels near its segments once: a horizontal line of
// half-width 1 through pixel centres gives full cover on its row, half on the
// rows beside it, none two rows off.
TEST(DrawContext, PolylineCoversItsPath) {
  Canvas c(20, 9);
  const float xs[] = {2.5f, 10.5f, 17.5f}, ys[] = {4.5f, 4.5f, 4.5f};
  c.context.strokePolyline(xs, ys, 3, 1.0f, kWhiteCColor);
  for (int x = 3; x <= 17; ++x) {
    EXPECT_EQ(c.at(x, 4), 0xFFFFFFu) << x;
    // 1 px off: coverage 1 + 0.5 - 1 = 0.5, 128 of 255, blended (under * 127 + 255 * 128 + 127) / 255.
    EXPECT_EQ(c.at(x, 3), 0x899AABu) << x;
    EXPECT_EQ(c.at(x, 5), 0x899AABu) << x;
    EXPECT_EQ(c.at(x, 2), kPaper) << x;
    EXPECT_EQ(c.at(x, 1), kPaper) << x;
  }
  EXPECT_EQ(c.at(0, 4), kPaper);
}

}  // namespace
