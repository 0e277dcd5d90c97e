// Slider handles sit at iMinPos + trunc(f * (iMaxPos - iMinPos)), f the
// value clamped to 0..1 (1 - f with 0 at the bottom), drawn whole over the
// track; the track comes opaque from its bitmap at the offset, or keyed
// over the frame's background when the slider is transparent.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::coordinateBitmap;
using toolkit_test::solidBitmap;

const uint32_t kRed = 0xe91e25;
const uint32_t kNearWhite = 0xfeffff;
const uint32_t kFrameBackground = 0x0000aa;

class SliderDraw : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    openEditor(700, 250);
    CBitmap* background = solidBitmap(700, 250, kFrameBackground);
    frame()->setBackground(background);
    background->forget();
    handle = solidBitmap(11, 11, kNearWhite);
    handle->setTransparentColor(CColor{255, 0, 255});
  }
  void TearDown() override {
    handle->forget();
    ToolkitTest::TearDown();
  }
  CSlider* add(CSlider* slider) {
    frame()->addView(slider);
    return slider;
  }
  // First x (or y) along the row (column) through `at` where the handle shows.
  int32_t handleEdge(bool horizontal, int32_t from, int32_t to, int32_t at) {
    for (int32_t p = from; p < to; ++p)
      if ((horizontal ? pixel(p, at) : pixel(at, p)) == kNearWhite) return p;
    return -1;
  }

  CBitmap* handle = nullptr;
};

TEST_F(SliderDraw, HandleFollowsTheValue) {
  CBitmap* track = solidBitmap(468, 11, kRed);
  CSlider* across = add(new CHorizontalSlider(CRect(132, 58, 600, 69), editor, 0, 132, 589, handle, track,
                                              CPoint(0, 0), kLeft));
  track->forget();
  CBitmap* tall = solidBitmap(11, 149, kRed);
  CSlider* upright = add(new CVerticalSlider(CRect(654, 55, 665, 204), editor, 12, 55, 193, handle, tall,
                                             CPoint(0, 0), kBottom));
  tall->forget();
  EXPECT_EQ(across->getStyle(), kLeft | kHorizontal);
  EXPECT_EQ(upright->getStyle(), kBottom | kVertical);

  struct Case {
    float value;
    int32_t across;   // px, the handle's left edge
    int32_t upright;  // px, the handle's top edge
  };
  const Case cases[] = {
      {0.0f, 132, 193}, {0.5f, 132 + 228, 55 + 69}, {1.0f, 589, 55},       {0.09f, 132 + 41, 55 + 125},
      {0.25f, 132 + 114, 55 + 103}, {1.5f, 589, 55}, {-0.25f, 132, 193}, {std::nanf(""), 132, 193},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    across->setValue(c.value);
    upright->setValue(c.value);
    frame()->idle();
    EXPECT_EQ(across->handlePosition(), c.across);
    EXPECT_EQ(handleEdge(true, 132, 600, 63), c.across);
    EXPECT_EQ(pixel(c.across + 10, 63), kNearWhite);
    EXPECT_EQ(pixel(c.across + 11, 63), c.across + 11 < 600 ? kRed : kFrameBackground);
    EXPECT_EQ(upright->handlePosition(), c.upright);
    EXPECT_EQ(handleEdge(false, 55, 204, 659), c.upright);
    EXPECT_EQ(pixel(659, c.upright + 10), kNearWhite);
  }
}

TEST_F(SliderDraw, TrackIsOpaqueFromTheOffsetOrKeyedWhenTransparent) {
  CBitmap* track = coordinateBitmap(40, 20);
  track->setTransparentColor(kBlackCColor);  // the colour of its pixel (0, 0)
  CSlider* shifted = add(new CHorizontalSlider(CRect(10, 10, 30, 15), editor, 0, 10, 19, handle, track,
                                               CPoint(3, 2), kLeft));
  CSlider* opaque = add(new CHorizontalSlider(CRect(40, 10, 60, 15), editor, 0, 40, 49, handle, track));
  CSlider* keyed = add(new CHorizontalSlider(CRect(70, 10, 90, 15), editor, 0, 70, 79, handle, track));
  keyed->setTransparency(true);
  track->forget();
  for (CSlider* s : {shifted, opaque, keyed}) s->setValue(1.0f);  // handles at the right end

  EXPECT_EQ(pixel(10, 10), 3u + 256 * 2);
  EXPECT_EQ(pixel(18, 14), 11u + 256 * 6);
  EXPECT_EQ(pixel(19, 12), kNearWhite);
  EXPECT_EQ(pixel(40, 10), 0u);
  EXPECT_EQ(pixel(70, 10), kFrameBackground);
  EXPECT_EQ(pixel(71, 10), 1u);
}

}  // namespace
