// The editor's window through the calls hosts really make: idle before any
// open and after close does nothing; a second effEditOpen without effEditClose
// replaces the window instead of leaving one behind; effClose with the window
// open takes the window with it, so nothing is left to receive messages; and
// a parent that is no window at all harms nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "parameter_index.h"
#include "plugin_fixture.h"
#include "real_window.h"

namespace {

class EditorLifecycleTest : public PluginTest {
 protected:
  std::unique_ptr<realwindow::HostWindow> openHostWindow() {
    std::string why;
    auto window = realwindow::HostWindow::open(800, 300, &why);
    EXPECT_TRUE(window) << why;
    return window;
  }
  void idle(realwindow::HostWindow& window, int milliseconds = 30) {
    window.pump(milliseconds, [this] { plugin->idleEditor(); });
  }
};

TEST_F(EditorLifecycleTest, IdleWithoutAWindowDoesNothing) {
  plugin->clearCalls();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plugin->dispatch(effEditIdle), 0);
  EXPECT_EQ(plugin->dispatch(effEditClose), 0);
  EXPECT_EQ(plugin->dispatch(effEditIdle), 0);
  EXPECT_TRUE(plugin->calls().empty());

  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto window = openHostWindow();
  ASSERT_TRUE(window);
  ASSERT_TRUE(plugin->openEditor(window->handle()));
  idle(*window);
  plugin->closeEditor();
  EXPECT_EQ(window->childCount(), 0);
  plugin->clearCalls();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plugin->dispatch(effEditIdle), 0);
  idle(*window);
  EXPECT_EQ(window->childCount(), 0);
  EXPECT_TRUE(plugin->calls().empty());
}

TEST_F(EditorLifecycleTest, SecondOpenReplacesTheWindow) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto first = openHostWindow();
  auto second = openHostWindow();
  ASSERT_TRUE(first && second);

  ASSERT_TRUE(plugin->openEditor(first->handle()));
  idle(*first);
  ASSERT_TRUE(plugin->openEditor(first->handle()));  // the same parent again
  idle(*first);
  EXPECT_EQ(first->childCount(), 1);

  ASSERT_TRUE(plugin->openEditor(second->handle()));  // another parent
  idle(*second);
  EXPECT_EQ(first->childCount(), 0);
  EXPECT_EQ(second->childCount(), 1);
  ERect* rect = nullptr;
  ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
  int width = 0, height = 0;
  ASSERT_TRUE(second->childSize(second->firstChild(), &width, &height));
  EXPECT_EQ(width, rect->right - rect->left);
  EXPECT_EQ(height, rect->bottom - rect->top);

  plugin->closeEditor();
  idle(*second);
  EXPECT_EQ(second->childCount(), 0);
}

TEST_F(EditorLifecycleTest, CloseWithTheWindowOpenTakesTheWindowAlong) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto window = openHostWindow();
  ASSERT_TRUE(window);
  ASSERT_TRUE(plugin->openEditor(window->handle()));
  idle(*window);
  ASSERT_EQ(window->childCount(), 1);

  plugin->close();  // effClose without effEditClose
  EXPECT_EQ(window->childCount(), 0);
  // Messages for a window that outlived its editor would arrive now.
  window->requestRepaint();
  window->pump(100, [] {});
  window->click(40, 60);
  window->pump(50, [] {});
  EXPECT_EQ(window->childCount(), 0);
}

TEST_F(EditorLifecycleTest, ParentThatIsNoWindowHarmsNothing) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  auto window = openHostWindow();
  ASSERT_TRUE(window);
  for (void* parent : {static_cast<void*>(nullptr), reinterpret_cast<void*>(static_cast<uintptr_t>(0x7fff0123))}) {
    plugin->dispatch(effEditOpen, 0, 0, parent);
    for (int i = 0; i < 3; ++i) plugin->idleEditor();
    plugin->setParameter(kDryWet, 0.5f);
    plugin->setProgram(2);
    ERect* rect = nullptr;
    EXPECT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    plugin->closeEditor();
  }
  // The editor still opens into a real window afterwards, and effClose ends it all.
  ASSERT_TRUE(plugin->openEditor(window->handle()));
  idle(*window);
  EXPECT_EQ(window->childCount(), 1);
  plugin->dispatch(effEditOpen, 0, 0, nullptr);  // replaces the real window
  idle(*window);
  EXPECT_EQ(window->childCount(), 0);
  plugin->close();
}

}  // namespace
