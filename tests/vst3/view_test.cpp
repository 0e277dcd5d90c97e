// The plug-in view in a real window (X11 under Xvfb, Win32 under wine): it
// embeds the VST 2 form's editor showing exactly its pixels, runs on the
// host's loop (the frame's run loop on Linux, the UI thread's messages on
// Windows), reports a click as begin, perform and end, and attaches and goes
// again many times. Only one view can be attached at a time.
#include <cstring>

#include "editor_fixture.h"
#include "real_window.h"
#include "vst3_fixture.h"

namespace {

using namespace v3;
using editortest::kHeight;
using editortest::kWidth;

const char* const kNative = vst3host::kNativePlatform;
const char* const kForeign = vst3host::kForeignPlatform;

TEST_F(Vst3Test, ViewNamesItsSizeAndPlatformWithoutAWindow) {
  IPlugView* view = instance->controller->createView("editor");
  ASSERT_TRUE(view);
  ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.right - size.left, kWidth);
  EXPECT_EQ(size.bottom - size.top, kHeight);
  EXPECT_EQ(view->isPlatformTypeSupported(kNative), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported(kForeign), kResultFalse);
  EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
  EXPECT_EQ(view->canResize(), kResultFalse);
  ViewRect other{0, 0, 800, 600};
  EXPECT_EQ(view->onSize(&other), kResultFalse);
  EXPECT_EQ(view->checkSizeConstraint(&other), kResultOk);
  EXPECT_EQ(other.right, kWidth);
  EXPECT_EQ(view->attached(nullptr, kNative), kInvalidArgument);
  EXPECT_EQ(view->removed(), kResultFalse);
  EXPECT_EQ(view->release(), 0u);
  EXPECT_EQ(instance->controller->createView("another"), nullptr);
}

class Vst3ViewTest : public Vst3Test {
 protected:
  void SetUp() override {
    if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
    Vst3Test::SetUp();
    std::string why;
    window = realwindow::HostWindow::open(kWidth, kHeight, &why);
    ASSERT_TRUE(window) << why;
  }

  // The host's loop: on Linux the frame's timers, on Windows the window
  // system's messages, which the pump dispatches anyway.
  std::function<void()> loop() {
    return [this] { frame.runTimers(); };
  }

  std::unique_ptr<realwindow::HostWindow> window;
  vst3host::Frame frame;
};

TEST_F(Vst3ViewTest, ShowsTheEditorsPixelsAndReportsAClickAsAGesture) {
  auto reference = editortest::createLinkedPlugin();
  ASSERT_TRUE(reference);
  const std::vector<uint32_t> expected = editortest::offscreenPicture(*reference);

  IPlugView* view = instance->controller->createView("editor");
  ASSERT_TRUE(view);
  ASSERT_EQ(view->setFrame(&frame), kResultOk);
  ASSERT_EQ(view->attached(window->handle(), kNative), kResultOk);
#ifndef _WIN32
  ASSERT_EQ(frame.timers.size(), 1u);
  EXPECT_EQ(frame.timers[0].second, 16u);
#endif
  std::vector<uint32_t> shown;
  window->pumpUntil([&] { return (shown = window->capture(kWidth, kHeight)) == expected; }, loop());
  EXPECT_EQ(realwindow::describeDifference(expected, shown, kWidth), "");

  window->click(33, 116 + 30);  // the third quarter of the LFO 2 selector
  auto& edits = instance->handler.edits;
  ASSERT_TRUE(window->pumpUntil(
      [&] { return !edits.empty() && edits.back().kind == vst3host::Edit::kEnd; }, loop()));
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].kind, vst3host::Edit::kBegin);
  EXPECT_EQ(edits[1].kind, vst3host::Edit::kPerform);
  EXPECT_EQ(edits[1].value, 2.0f / 3.0f);
  EXPECT_EQ(edits[2].kind, vst3host::Edit::kEnd);
  for (const auto& e : edits) EXPECT_EQ(e.id, 6u);
  EXPECT_EQ(instance->controller->getParamNormalized(6), 2.0f / 3.0f);

  // A second view waits until the first is gone.
  IPlugView* second = instance->controller->createView(nullptr);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->attached(window->handle(), kNative), kResultFalse);

  ASSERT_EQ(view->removed(), kResultOk);
  window->pump(50, loop());
  EXPECT_EQ(window->childCount(), 0);
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_EQ(view->setFrame(nullptr), kResultOk);
  EXPECT_EQ(view->release(), 0u);

  ASSERT_EQ(second->setFrame(&frame), kResultOk);
  EXPECT_EQ(second->attached(window->handle(), kNative), kResultOk);
  EXPECT_EQ(window->childCount(), 1);
  // A host that releases an attached view: it comes off the window first.
  EXPECT_EQ(second->release(), 0u);
  window->pump(50, loop());
  EXPECT_EQ(window->childCount(), 0);
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_EQ(frame.references(), 1);
}

TEST_F(Vst3ViewTest, AttachesAndGoesManyTimes) {
  for (int round = 0; round < 50; ++round) {
    IPlugView* view = instance->controller->createView("editor");
    ASSERT_TRUE(view);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(window->handle(), kNative), kResultOk) << round;
    window->pump(round % 10 == 0 ? 30 : 1, loop());
    ASSERT_EQ(window->childCount(), 1) << round;
    ASSERT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    ASSERT_EQ(view->release(), 0u);
    ASSERT_EQ(window->childCount(), 0) << round;
  }
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_EQ(frame.references(), 1);
}

#ifndef _WIN32
TEST_F(Vst3ViewTest, RefusedWithoutTheHostsRunLoop) {
  frame.offersRunLoop = false;
  IPlugView* view = instance->controller->createView("editor");
  ASSERT_TRUE(view);
  view->setFrame(&frame);
  EXPECT_EQ(view->attached(window->handle(), kNative), kResultFalse);
  window->pump(20, loop());
  EXPECT_EQ(window->childCount(), 0);
  view->setFrame(nullptr);
  EXPECT_EQ(view->release(), 0u);
}
#endif

}  // namespace
