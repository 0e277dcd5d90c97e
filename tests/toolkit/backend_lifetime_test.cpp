// Back-end windows come and go without leaving anything in the host window,
// two live ones stay independent, and a host that hands over a bad parent or
// destroys its window first gets a refusal or a quiet failure, never a crash.
#include "backend_fixture.h"

namespace {

const int kWidth = 160, kHeight = 90;  // px

std::unique_ptr<realwindow::HostWindow> openHost() {
  std::string why;
  auto host = realwindow::HostWindow::open(kWidth, kHeight, &why);
  EXPECT_TRUE(host) << why;
  return host;
}

TEST(BackendLifetime, OpenCloseAgainLeavesTheHostEmpty) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto host = openHost();
  ASSERT_TRUE(host);
  FakeToolkit toolkit(kWidth, kHeight);
  for (int round = 0; round < 3; ++round) {
    auto window = gui::WindowBackend::create(host->handle(), kWidth, kHeight, &toolkit);
    ASSERT_TRUE(window) << round;
    EXPECT_EQ(host->childCount(), 1) << round;
    host->pump(20, [&] { window->pumpEvents(); });
    window.reset();
    host->pump(20, nullptr);
    EXPECT_EQ(host->childCount(), 0) << round;
  }
}

TEST(BackendLifetime, TwoWindowsLiveApartAndOneOutlivesTheOther) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto host = openHost();
  ASSERT_TRUE(host);
  FakeToolkit first(kWidth, kHeight), second(kWidth, kHeight);
  second.paint(77);
  auto a = gui::WindowBackend::create(host->handle(), kWidth, kHeight, &first);
  auto b = gui::WindowBackend::create(host->handle(), kWidth, kHeight, &second);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a->nativeHandle(), b->nativeHandle());
  a.reset();
  // The survivor is alone in the host and still paints: nothing it needs went with the other.
  EXPECT_EQ(host->firstChild(), b->nativeHandle());
  b->present(0, 0, kWidth, kHeight);
  const std::vector<uint32_t> expected = host->asShown(second.buffer);
  std::vector<uint32_t> shown;
  host->pumpUntil([&] { return (shown = host->capture(kWidth, kHeight)) == expected; }, [&] { b->pumpEvents(); });
  EXPECT_EQ(realwindow::describeDifference(expected, shown, kWidth), "");
}

TEST(BackendLifetime, RefusesParentsThatAreNoWindows) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto host = openHost();
  ASSERT_TRUE(host);
  FakeToolkit toolkit(kWidth, kHeight);
  const struct {
    const char* what;
    void* parent;
    int width, height;
  } cases[] = {
      {"null parent", nullptr, kWidth, kHeight},
      {"no such window", reinterpret_cast<void*>(uintptr_t(0x3fff0f1)), kWidth, kHeight},
      {"zero width", host->handle(), 0, kHeight},
      {"negative height", host->handle(), kWidth, -5},
  };
  for (const auto& c : cases) EXPECT_FALSE(gui::WindowBackend::create(c.parent, c.width, c.height, &toolkit)) << c.what;
  EXPECT_EQ(host->childCount(), 0);
}

TEST(BackendLifetime, SurvivesTheHostDestroyingItsWindowFirst) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto host = openHost();
  ASSERT_TRUE(host);
  FakeToolkit toolkit(kWidth, kHeight);
  auto window = gui::WindowBackend::create(host->handle(), kWidth, kHeight, &toolkit);
  ASSERT_TRUE(window);
  host->pump(20, [&] { window->pumpEvents(); });
  host->destroy();
  window->present(0, 0, kWidth, kHeight);
  window->captureMouse(true);
  window->captureMouse(false);
  host->pump(20, [&] { window->pumpEvents(); });
  window.reset();
  // Still here, and a new window in a new host works.
  auto again = openHost();
  ASSERT_TRUE(again);
  EXPECT_TRUE(gui::WindowBackend::create(again->handle(), kWidth, kHeight, &toolkit));
}

}  // namespace
