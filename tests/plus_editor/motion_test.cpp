// The motion display: positions the audio side publishes appear at the next
// idle at most every 33 ms, newest at the right; with nothing published
// nothing is drawn or presented, however often the host idles.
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

}  // namespace
