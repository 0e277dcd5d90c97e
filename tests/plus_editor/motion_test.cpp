// The motion display: positions the audio side publishes appear at the next
// idle at most every 33 ms, newest at the right; with nothing published
// nothing is drawn or presented, however often the host idles. Each LFO's
// term is a line of its own colour at its height, none for an LFO at 0.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "plus_editor_fixture.h"

namespace {

using pluseditortest::PlusEditorTest;

class Motion : public PlusEditorTest {
 protected:
  gui::OffscreenWindow* window() { return static_cast<gui::OffscreenWindow*>(frame()->getBackend()); }
  bool motionPresented() {
    const CRect m = editor()->motionView()->getViewSize();
    for (const auto& a : window()->presented())
      if (a.left <= m.left && a.top <= m.top && a.right >= m.right && a.bottom >= m.bottom) return true;
    return false;
  }
  void idleAfter(uint64_t ms) {
    gui::OffscreenWindow::advanceClock(ms);
    window()->clearPresented();
    plugin->idleEditor();
  }
};

TEST_F(Motion, DrawsWhatArrivesAtMostThirtyTimesASecond) {
  open();
  idleAfter(40);
  for (int i = 0; i < 10; ++i) effect()->publish(0.5f);
  idleAfter(40);
  EXPECT_TRUE(motionPresented());
  EXPECT_EQ(editor()->motionView()->positionsHeld(), 10);
  EXPECT_EQ(editor()->motionView()->newest(), 0.5f);

  effect()->publish(-0.25f);
  idleAfter(10);  // too soon after the last frame
  EXPECT_FALSE(motionPresented());
  idleAfter(23);  // 33 ms on
  EXPECT_TRUE(motionPresented());
  EXPECT_EQ(editor()->motionView()->newest(), -0.25f);
}

TEST_F(Motion, DrawsNothingWhileNothingMoves) {
  open();
  effect()->publish(0.1f);
  idleAfter(40);
  const std::vector<uint32_t> before = picture();
  for (int i = 0; i < 20; ++i) {
    idleAfter(40);
    EXPECT_TRUE(window()->presented().empty()) << i;
  }
  EXPECT_EQ(picture(), before);
}

TEST_F(Motion, PublishedPositionsMoveTheMarker) {
  open();
  const CRect m = editor()->motionView()->getViewSize();
  for (const float p : {-1.0f, 1.0f}) {
    for (int i = 0; i < 5; ++i) effect()->publish(p);
    idleAfter(40);
    // The marker's centre row (the panels' colour) at the right end: left at the top.
    const std::vector<uint32_t> pixels = pixelsIn(m);
    int reddest = -1;
    for (int y = 0; y < m.height() && reddest < 0; ++y)
      for (int x = m.width() * 9 / 10; x < m.width(); ++x)
        if (pixels[y * m.width() + x] == gui::toPixel(plusviews::color(plustheme::kPanel))) {
          reddest = y;
          break;
        }
    ASSERT_GE(reddest, 0) << p;
    if (p < 0)
      EXPECT_LT(reddest, m.height() / 4);
    else
      EXPECT_GT(reddest, m.height() * 3 / 4 - 8);
  }
}

// Rows of one column of the display whose pixel is `trace` mixed over the
// well by at least 40 %, as an anti-aliased line of that colour leaves it.
std::vector<int> rowsOf(const std::vector<uint32_t>& pixels, int width, int column, plustheme::Rgb trace) {
  const plustheme::Rgb well = plustheme::kWell;
  const double t[3] = {double(trace.r) - well.r, double(trace.g) - well.g, double(trace.b) - well.b};
  std::vector<int> rows;
  for (int y = 0; y < static_cast<int>(pixels.size()) / width; ++y) {
    const uint32_t p = pixels[y * width + column];
    const double d[3] = {double((p >> 16) & 0xff) - well.r, double((p >> 8) & 0xff) - well.g, double(p & 0xff) - well.b};
    const double share = (d[0] * t[0] + d[1] * t[1] + d[2] * t[2]) / (t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    double off = 0.0;
    for (int c = 0; c < 3; ++c) off = std::max(off, std::fabs(d[c] - share * t[c]));
    if (share >= 0.4 && share <= 1.0 + 1e-9 && off <= 3.0) rows.push_back(y);
  }
  return rows;
}

TEST_F(Motion, EachLfoDrawsItsTermInItsColourAndOneAtZeroNothing) {
  open();
  const CRect m = editor()->motionView()->getViewSize();
  const int column = m.width() * 3 / 4, middle = m.height() / 2;  // the centre line's row
  for (int i = 0; i < 200; ++i) effect()->publish(0.6f, -0.5f, 0.0f, 0.3f);
  idleAfter(40);
  std::vector<uint32_t> pixels = pixelsIn(m);
  // Left is up: LFO 1's -0.5 above the centre, LFO 3's 0.3 below it and above
  // the summed 0.6, in their own colours; the centre line untouched.
  const std::vector<int> first = rowsOf(pixels, m.width(), column, plustheme::kLfoTrace[0]);
  const std::vector<int> third = rowsOf(pixels, m.width(), column, plustheme::kLfoTrace[2]);
  const std::vector<int> sum = rowsOf(pixels, m.width(), column, plustheme::kMotion);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(third.empty());
  ASSERT_FALSE(sum.empty());
  EXPECT_LT(first.back(), middle);
  EXPECT_GT(third.front(), middle);
  EXPECT_LT(third.back(), sum.front());
  // LFO 1's line lies as far above the centre as the sum's lies below it times 0.5 / 0.6.
  const double up = middle + 0.5 - (first.front() + first.back() + 1) / 2.0;
  const double down = (sum.front() + sum.back() + 1) / 2.0 - (middle + 0.5);
  EXPECT_NEAR(up / down, 0.5 / 0.6, 2.0 / down);  // each line's middle found within a pixel
  EXPECT_TRUE(rowsOf(pixels, m.width(), column, plustheme::kLfoTrace[1]).empty());
  EXPECT_EQ(pixels[middle * m.width() + column], gui::toPixel(plusviews::color(plustheme::kGuide)));

  // The same LFO a little off 0 draws its line beside the centre.
  for (int i = 0; i < 200; ++i) effect()->publish(0.6f, -0.5f, 0.03f, 0.3f);
  idleAfter(40);
  pixels = pixelsIn(m);
  const std::vector<int> second = rowsOf(pixels, m.width(), column, plustheme::kLfoTrace[1]);
  ASSERT_FALSE(second.empty());
  EXPECT_LE(std::abs(second.front() - middle), 2);
}

}  // namespace
