// The built module's editor in a real window, opened through effEditOpen as
// a host does (an X11 window under Xvfb, a Win32 window under wine): it shows
// exactly the offscreen render's pixels, and a click given through the window
// system reaches the host as automation.
#include "editor_fixture.h"
#include "real_window.h"

namespace {

using editortest::kHeight;
using editortest::kWidth;

TEST(EditorInARealWindow, ShowsTheOffscreenPictureAndAutomatesAClick) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  std::string why;
  auto host = realwindow::HostWindow::open(kWidth, kHeight, &why);
  ASSERT_TRUE(host) << why;
  auto module = vsthost::Module::load(vsthost::defaultModulePath(), &why);
  ASSERT_TRUE(module) << why;
  auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &why);
  ASSERT_TRUE(plugin) << why;
  auto reference = editortest::createLinkedPlugin();
  ASSERT_TRUE(reference);
  const std::vector<uint32_t> expected = editortest::offscreenPicture(*reference);

  ERect* rect = nullptr;
  plugin->dispatch(effEditGetRect, 0, 0, &rect);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->right - rect->left, kWidth);
  EXPECT_EQ(rect->bottom - rect->top, kHeight);
  ASSERT_TRUE(plugin->openEditor(host->handle()));
  const auto idle = [&] { plugin->idleEditor(); };
  std::vector<uint32_t> shown;
  host->pumpUntil([&] { return (shown = host->capture(kWidth, kHeight)) == expected; }, idle);
  EXPECT_EQ(realwindow::describeDifference(expected, shown, kWidth), "");

  plugin->clearCalls();
  host->click(33, 116 + 30);  // the third quarter of the LFO 2 selector
  ASSERT_TRUE(host->pumpUntil([&] { return !plugin->callsOf(audioMasterEndEdit).empty(); }, idle));
  const std::vector<vsthost::HostCall> automated = plugin->callsOf(audioMasterAutomate);
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].index, 6);
  EXPECT_EQ(automated[0].opt, 2.0f / 3.0f);
  EXPECT_EQ(plugin->getParameter(6), 2.0f / 3.0f);

  plugin->closeEditor();
  host->pump(50, idle);
  EXPECT_EQ(host->childCount(), 0);
}

}  // namespace
