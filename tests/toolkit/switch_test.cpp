// A vertical switch shows image floor((n - 1) * v + 0.5) of its strip, and a
// press (or a drag) y px below its top chooses floor(y / (h / n)) / (n - 1),
// clamped to 0..1, inside a beginEdit / endEdit bracket.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::coordinateBitmap;
using toolkit_test::log;

// Four images of 53 rows, as the waveform selectors use them.
class Switch : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    openEditor(60, 120);
    CBitmap* strip = coordinateBitmap(34, 212);
    control = new CVerticalSwitch(CRect(16, 52, 50, 105), editor, 6, 4, 53, 4, strip, CPoint(0, 0));
    strip->forget();
    frame()->addView(control);
  }
  CVerticalSwitch* control = nullptr;
};

TEST_F(Switch, ShowsTheImageOfTheValue) {
  EXPECT_EQ(control->getDefaultValue(), 0.0f);
  struct Case {
    float value;
    int32_t image;
  };
  const Case cases[] = {{0.0f, 0},    {1.0f / 3, 1}, {2.0f / 3, 2}, {1.0f, 3},  {0.2f, 1},
                        {0.16f, 0},   {0.17f, 1},    {1.5f, 3},     {-1.0f, 0}, {std::nanf(""), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    control->setValue(c.value);
    frame()->idle();
    EXPECT_EQ(control->currentImage(), c.image);
    // The control's top-left pixel comes from row 53 * image of the strip.
    EXPECT_EQ(pixel(16, 52), static_cast<uint32_t>(256 * 53 * c.image));
    EXPECT_EQ(pixel(49, 104), static_cast<uint32_t>(33 + 256 * (53 * c.image + 52)));
  }
}

TEST_F(Switch, PressChoosesTheQuarter) {
  struct Case {
    int32_t y;  // px below the switch's top
    float value;
  };
  // Quarters of 53 rows: 0..13.25, 13.25..26.5, 26.5..39.75, 39.75..53.
  const Case cases[] = {{0, 0.0f},        {13, 0.0f},        {14, 1.0f / 3}, {26, 1.0f / 3}, {27, 2.0f / 3},
                        {39, 2.0f / 3},   {40, 1.0f},        {52, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    control->setValue(0.5f);
    log().clear();
    frame()->onMouseDown(20, 52 + c.y, gui::kLeftButton, 0);
    frame()->onMouseUp(20, 52 + c.y, gui::kLeftButton, 0);
    EXPECT_EQ(control->getValue(), c.value);
    char changed[64];
    std::snprintf(changed, sizeof changed, "changed 6 %g context", static_cast<double>(c.value));
    EXPECT_EQ(log(), (std::vector<std::string>{"begin 6", changed, "end 6"}));
  }
  EXPECT_EQ(control->getValue(), 1.0f);
  frame()->idle();
  EXPECT_EQ(control->currentImage(), 3);
}

TEST_F(Switch, DragFollowsTheMouseAndClampsOutside) {
  frame()->onMouseDown(20, 52 + 30, gui::kLeftButton, 0);
  EXPECT_EQ(control->getValue(), 2.0f / 3);
  frame()->onMouseMove(20, 52 + 5, gui::kLeftButton, 0);
  EXPECT_EQ(control->getValue(), 0.0f);
  frame()->onMouseMove(20, 52 + 5 - 60, gui::kLeftButton, 0);  // above the switch
  EXPECT_EQ(control->getValue(), 0.0f);
  frame()->onMouseMove(200, 52 + 90, gui::kLeftButton, 0);  // below and beside it
  EXPECT_EQ(control->getValue(), 1.0f);
  frame()->onMouseUp(200, 52 + 90, gui::kLeftButton, 0);
  // The first drag step also gives the host its idle call.
  EXPECT_EQ(log(), (std::vector<std::string>{"begin 6", "changed 6 0.666667 context", "changed 6 0 context", "idle",
                                              "changed 6 1 context", "end 6"}));
}

}  // namespace
