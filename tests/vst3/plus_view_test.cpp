// The Plus view in a real window: a host's UI scale reaches the editor, which
// asks the host's frame for its new size at its next idle tick; the view then
// reports that size and the embedded window has it.
#include "real_window.h"
#include "vst3_fixture.h"

namespace {

using namespace v3;

const char* const kNative = vst3host::kNativePlatform;

TEST(Vst3PlusView, AHostsScaleResizesTheViewThroughItsFrame) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto instance = createInstance("OrbivanePlus");
  ASSERT_TRUE(instance);
  IPlugView* view = instance->controller->createView("editor");
  ASSERT_TRUE(view);
  ViewRect base{};
  ASSERT_EQ(view->getSize(&base), kResultOk);
  std::string why;
  auto window = realwindow::HostWindow::open(base.right, base.bottom, &why);
  ASSERT_TRUE(window) << why;
  vst3host::Frame frame;
  ASSERT_EQ(view->setFrame(&frame), kResultOk);
  ASSERT_EQ(view->attached(window->handle(), kNative), kResultOk);
  const auto loop = [&] { frame.runTimers(); };
  window->pump(50, loop);

  void* found = nullptr;
  ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid.bytes, &found), kResultOk);
  auto* scale = static_cast<IPlugViewContentScaleSupport*>(found);
  EXPECT_EQ(scale->setContentScaleFactor(0.0f), kInvalidArgument);
  ASSERT_EQ(scale->setContentScaleFactor(1.5f), kResultOk);
  ASSERT_TRUE(window->pumpUntil([&] { return !frame.resizes.empty(); }, loop));
  const ViewRect asked = frame.resizes.back();
  EXPECT_EQ(asked.right, base.right * 3 / 2);
  EXPECT_EQ(asked.bottom, base.bottom * 3 / 2);
  ViewRect now{};
  ASSERT_EQ(view->getSize(&now), kResultOk);
  EXPECT_EQ(now.right, asked.right);
  EXPECT_EQ(now.bottom, asked.bottom);
  int width = 0, height = 0;
  ASSERT_TRUE(window->pumpUntil(
      [&] { return window->childSize(window->firstChild(), &width, &height) && width == asked.right; }, loop));
  EXPECT_EQ(height, asked.bottom);

  scale->release();
  EXPECT_EQ(view->removed(), kResultOk);
  view->setFrame(nullptr);
  EXPECT_EQ(view->release(), 0u);
  EXPECT_EQ(frame.references(), 1);
}

}  // namespace
