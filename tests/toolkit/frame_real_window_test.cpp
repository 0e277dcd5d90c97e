// A toolkit frame in a real window shows on screen exactly what it rendered
// into its own buffer, and a drag given through the window system moves its
// slider: the listener hears it between beginEdit and endEdit, and the
// screen follows, as it does a value set by the host. Another button pressed
// and let go during the drag leaves it going; the host taking the mouse
// (Windows) ends it.
#include <gtest/gtest.h>

#include <algorithm>

#include "real_window.h"
#include "toolkit_fixture.h"

namespace {

using toolkit_test::log;

constexpr int kHostWidth = 320, kHostHeight = 200;  // px
constexpr int kWidth = 240, kHeight = 80;           // px, the frame
constexpr int kTag = 3;
// Track at x 20..220, handle 10 px wide: its left edge runs over 20..210.
const CRect kTrack(20, 30, 220, 50);
constexpr int kMinPos = 20, kMaxPos = 210, kHandleWidth = 10;  // px

class FrameInRealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
    std::string why;
    host = realwindow::HostWindow::open(kHostWidth, kHostHeight, &why);
    ASSERT_TRUE(host) << why;
    editor = new toolkit_test::TestEditor(&link, kWidth, kHeight);
    editor->open(host->handle());
    frame = editor->getFrame();
    ASSERT_TRUE(frame->getBackend()) << "no window was made";
    CBitmap* background = toolkit_test::coordinateBitmap(kWidth, kHeight);
    frame->setBackground(background);
    background->forget();
    CBitmap* track = toolkit_test::solidBitmap(kTrack.width(), kTrack.height(), 0x204060);
    CBitmap* handle = toolkit_test::solidBitmap(kHandleWidth, kTrack.height(), 0xe0c020);
    slider = new CHorizontalSlider(kTrack, editor, kTag, kMinPos, kMaxPos, handle, track);
    track->forget();
    handle->forget();
    slider->setValue(0.25f);
    frame->addView(slider);
    log().clear();
  }

  void TearDown() override { delete editor; }  // with it the frame and the window

  void idle() { editor->idle(); }

  // Pumps until the screen shows the frame's buffer; describes any difference.
  std::string shownDifference() {
    std::vector<uint32_t> expected, shown;
    host->pumpUntil(
        [&] {
          const gui::PixelView view = frame->pixels();
          expected = host->asShown(std::vector<uint32_t>(view.pixels, view.pixels + kWidth * kHeight));
          shown = host->capture(kWidth, kHeight);
          return shown == expected;
        },
        [&] { idle(); });
    return realwindow::describeDifference(expected, shown, kWidth);
  }

  // Where the handle's middle is, px in the window.
  static int handleMiddle(float value) {
    return kMinPos + static_cast<int>(value * (kMaxPos - kMinPos)) + kHandleWidth / 2;
  }

  std::unique_ptr<realwindow::HostWindow> host;
  toolkit_test::FakeLink link;
  toolkit_test::TestEditor* editor = nullptr;
  CFrame* frame = nullptr;
  CHorizontalSlider* slider = nullptr;
};

TEST_F(FrameInRealWindow, ScreenShowsTheFramesOwnRender) {
  EXPECT_EQ(host->firstChild(), frame->getBackend()->nativeHandle());
  EXPECT_EQ(shownDifference(), "");
}

TEST_F(FrameInRealWindow, ValueSetByTheHostReachesTheScreenAtIdle) {
  ASSERT_EQ(shownDifference(), "");
  const int before = slider->handlePosition();
  slider->setValue(0.75f);
  EXPECT_EQ(shownDifference(), "");
  EXPECT_NE(slider->handlePosition(), before);
  EXPECT_TRUE(log().empty()) << "a host's value went back to the listener";
}

TEST_F(FrameInRealWindow, DragMovesTheSliderAndTellsTheListener) {
  ASSERT_EQ(shownDifference(), "");
  const int y = (kTrack.top + kTrack.bottom) / 2;
  host->moveMouse(handleMiddle(0.25f), y);
  host->pressLeft();
  host->pumpUntil([&] { return !log().empty(); }, [&] { idle(); });
  // The value the toolkit gives a drag to p: (p - 20 - 5 + 1) / 190; 119 px makes 0.5.
  host->moveMouse(119, y);
  host->pumpUntil([&] { return slider->getValue() == 0.5f; }, [&] { idle(); });
  host->releaseLeft();
  host->pumpUntil([&] { return !log().empty() && log().back() == "end 3"; }, [&] { idle(); });

  std::vector<std::string> entries;
  std::copy_if(log().begin(), log().end(), std::back_inserter(entries), [](const std::string& e) { return e != "idle"; });
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries.front(), "begin 3");
  EXPECT_EQ(entries[entries.size() - 2], "changed 3 0.5 context");
  EXPECT_EQ(entries.back(), "end 3");
  EXPECT_EQ(slider->getValue(), 0.5f);
  EXPECT_EQ(slider->handlePosition(), kMinPos + 95);
  EXPECT_EQ(shownDifference(), "");
}

TEST_F(FrameInRealWindow, AnotherButtonDuringADragLeavesItGoing) {
  ASSERT_EQ(shownDifference(), "");
  const int y = (kTrack.top + kTrack.bottom) / 2;
  host->moveMouse(handleMiddle(0.25f), y);
  host->pressLeft();
  host->pumpUntil([&] { return !log().empty(); }, [&] { idle(); });
  host->pressRight();
  host->releaseRight();
  host->pump(50, [&] { idle(); });
  EXPECT_TRUE(slider->isEditing());
  host->moveMouse(119, y);
  EXPECT_TRUE(host->pumpUntil([&] { return slider->getValue() == 0.5f; }, [&] { idle(); }))
      << "the drag ended with the right button";
  host->releaseLeft();
  host->pumpUntil([&] { return !log().empty() && log().back() == "end 3"; }, [&] { idle(); });
  EXPECT_FALSE(slider->isEditing());
  EXPECT_EQ(std::count(log().begin(), log().end(), "begin 3"), 1);
  EXPECT_EQ(std::count(log().begin(), log().end(), "end 3"), 1);
  EXPECT_EQ(log().back(), "end 3");
}

#ifdef _WIN32
TEST_F(FrameInRealWindow, HostTakingTheMouseEndsTheDrag) {
  ASSERT_EQ(shownDifference(), "");
  const int y = (kTrack.top + kTrack.bottom) / 2;
  host->moveMouse(handleMiddle(0.25f), y);
  host->pressLeft();
  host->pumpUntil([&] { return slider->isEditing(); }, [&] { idle(); });
  const float pressed = slider->getValue();
  host->takeMouse();
  host->pumpUntil([&] { return !log().empty() && log().back() == "end 3"; }, [&] { idle(); });
  EXPECT_FALSE(slider->isEditing());
  host->moveMouse(119, y);
  host->releaseLeft();
  host->pump(50, [&] { idle(); });
  EXPECT_EQ(slider->getValue(), pressed) << "moves after the loss still dragged";
  EXPECT_EQ(std::count(log().begin(), log().end(), "end 3"), 1);
}
#endif

}  // namespace
