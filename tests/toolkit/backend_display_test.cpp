// The back end's child window sits at the host window's origin with the asked
// size and shows exactly the toolkit's pixels: on first exposure, whenever the
// system asks for them again, and for just the rectangle given to present.
#include "backend_fixture.h"

namespace {

class BackendDisplay : public BackendTest {
 protected:
  // Waits until the screen shows `expected` over the frame's area.
  void expectShown(const std::vector<uint32_t>& buffer) {
    const std::vector<uint32_t> expected = host->asShown(buffer);
    std::vector<uint32_t> shown;
    host->pumpUntil([&] { return (shown = host->capture(kFrameWidth, kFrameHeight)) == expected; },
                    [&] { idle(); });
    EXPECT_EQ(realwindow::describeDifference(expected, shown, kFrameWidth), "");
  }
};

TEST_F(BackendDisplay, IsTheHostsOnlyChildWithTheAskedSizeForHostsToRead) {
  EXPECT_EQ(host->childCount(), 1);
  ASSERT_EQ(host->firstChild(), window->nativeHandle());
  int width = 0, height = 0;
  ASSERT_TRUE(host->childSize(window->nativeHandle(), &width, &height));
  EXPECT_EQ(width, kFrameWidth);
  EXPECT_EQ(height, kFrameHeight);
  width = height = 0;
  ASSERT_TRUE(host->childSizeHint(window->nativeHandle(), &width, &height));
  EXPECT_EQ(width, kFrameWidth);
  EXPECT_EQ(height, kFrameHeight);
}

TEST_F(BackendDisplay, ShowsTheBufferWhenFirstExposedWithoutAPresentCall) {
  expectShown(toolkit.buffer);
  EXPECT_GT(toolkit.pixelRequests, 0);
}

TEST_F(BackendDisplay, PresentUpdatesOnlyItsRectangle) {
  expectShown(toolkit.buffer);
  std::vector<uint32_t> before = toolkit.buffer;
  toolkit.paint(99);
  const int left = 17, top = 9, right = 131, bottom = 70;  // right and bottom exclusive
  window->present(left, top, right, bottom);
  std::vector<uint32_t> expected = before;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      expected[static_cast<size_t>(y) * kFrameWidth + x] = toolkit.buffer[static_cast<size_t>(y) * kFrameWidth + x];
  expectShown(expected);
}

TEST_F(BackendDisplay, PresentClipsARectangleBeyondTheWindow) {
  expectShown(toolkit.buffer);
  toolkit.paint(5);
  window->present(-50, -50, kFrameWidth + 50, kFrameHeight + 50);
  expectShown(toolkit.buffer);
}

TEST_F(BackendDisplay, RedrawsWhenTheSystemAsks) {
  expectShown(toolkit.buffer);
  toolkit.paint(42);  // changed without present: only a redraw the system asks for shows it
  int requests = toolkit.pixelRequests;
  host->requestRepaint();
  expectShown(toolkit.buffer);
  EXPECT_GT(toolkit.pixelRequests, requests);
}

}  // namespace
