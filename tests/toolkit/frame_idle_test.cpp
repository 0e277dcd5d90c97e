// The frame paints its background, then the controls in the order added;
// idle redraws only the controls whose value changed since they were last
// drawn and presents just their rectangles. setValue never reaches the
// listener.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::log;
using toolkit_test::solidBitmap;

// Fills its rectangle with a grey of its value and counts its draws.
class CountingControl : public CControl {
 public:
  CountingControl(const CRect& size, CControlListener* listener) : CControl(size, listener, 1) {}
  void draw(CDrawContext* context) override {
    ++draws;
    const uint8_t g = static_cast<uint8_t>(getValue() * 255);
    context->fillRect(getViewSize(), CColor{g, g, g});
  }
  int draws = 0;
};

bool sameArea(const gui::OffscreenWindow::Area& a, const CRect& r) {
  return a.left == r.left && a.top == r.top && a.right == r.right && a.bottom == r.bottom;
}

class FrameIdle : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    openEditor(50, 20);
    CBitmap* background = solidBitmap(50, 20, 0x0000ff);
    frame()->setBackground(background);
    background->forget();
    for (int32_t i = 0; i < 3; ++i) {
      controls[i] = new CountingControl(CRect(10 * i + 2, 2, 10 * i + 14, 12), editor);  // overlapping by 2 px
      controls[i]->setValue(0.2f * (i + 1));
      frame()->addView(controls[i]);
    }
  }
  CountingControl* controls[3] = {};
};

TEST_F(FrameIdle, PaintsBackgroundThenControlsInOrder) {
  EXPECT_EQ(pixel(0, 0), 0x0000ffu);
  EXPECT_EQ(pixel(49, 19), 0x0000ffu);
  EXPECT_EQ(pixel(2, 2), 0x333333u);    // first control alone
  EXPECT_EQ(pixel(12, 5), 0x666666u);   // second drawn over the first
  EXPECT_EQ(pixel(22, 11), 0x999999u);  // third over the second
  EXPECT_EQ(pixel(24, 12), 0x0000ffu);
  for (CountingControl* c : controls) EXPECT_EQ(c->draws, 1);
}

TEST_F(FrameIdle, RedrawsAndPresentsOnlyWhatChanged) {
  frame()->idle();
  window()->clearPresented();
  frame()->idle();
  EXPECT_TRUE(window()->presented().empty());

  controls[1]->setValue(1.0f);
  EXPECT_TRUE(controls[1]->isDirty());
  EXPECT_FALSE(controls[0]->isDirty());
  frame()->idle();
  EXPECT_EQ(controls[0]->draws, 1);
  EXPECT_EQ(controls[1]->draws, 2);
  EXPECT_EQ(controls[2]->draws, 1);
  ASSERT_EQ(window()->presented().size(), 1u);
  EXPECT_TRUE(sameArea(window()->presented()[0], controls[1]->getViewSize()));
  EXPECT_EQ(pixel(15, 5), 0xffffffu);

  // Changed and changed back before an idle: nothing to draw.
  window()->clearPresented();
  controls[2]->setValue(0.9f);
  controls[2]->setValue(0.6f);
  controls[0]->setValue(0.2f);
  frame()->idle();
  EXPECT_EQ(controls[2]->draws, 1);
  EXPECT_TRUE(window()->presented().empty());

  // A value that is no number is drawn once, not at every idle.
  controls[0]->setValue(std::nanf(""));
  frame()->idle();
  frame()->idle();
  EXPECT_EQ(controls[0]->draws, 2);

  controls[2]->setDirty();
  frame()->idle();
  EXPECT_EQ(controls[2]->draws, 2);
  EXPECT_TRUE(log().empty()) << "setValue reached the listener";
}

TEST_F(FrameIdle, UpdateRedrawsOnlyWhenDirty) {
  frame()->idle();
  const gui::PixelView view = frame()->pixels();
  CDrawContext context(const_cast<uint32_t*>(view.pixels), view.width, view.height);
  controls[0]->update(&context);
  EXPECT_EQ(controls[0]->draws, 1);
  controls[0]->setValue(0.0f);
  controls[0]->update(&context);
  controls[0]->update(nullptr);
  EXPECT_EQ(controls[0]->draws, 2);
  EXPECT_EQ(context.takeDamage().size(), 1u);
  EXPECT_EQ(pixel(2, 2), 0u);
}

}  // namespace
