// The bundles' UI libraries loaded as an LV2 host loads them, embedded in a
// real X11 window (Xvfb). The classic one shows exactly the VST 2 editor's offscreen pixels,
// follows port changes, gives its size in its window's size hints, turns a click and a drag into port
// writes in physical units inside touch gestures, ends a gesture when the host
// closes it mid-drag, and opens and closes many times. Orbivane Plus's shows
// what the Plus module's editor shows below its title bar, and a click writes
// its port inside a gesture; its size buttons rebuild it at the Plus module's
// pixels of that size, with hints of that size, asking the host through
// ui:resize where it can, and it opens at the size nearest the host's
// ui:scaleFactor.
#include <cmath>
#include <string>
#include <vector>

#include "vst2/host_scale.h"
#include "editor_fixture.h"
#include "lv2_ui_host.h"
#include "plus_services.h"
#include "plus_layout.h"
#include "real_window.h"

namespace {

using namespace lv2uitest;
using editortest::kHeight;
using editortest::kWidth;

class Lv2UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
    std::string why;
    window = realwindow::HostWindow::open(kWidth, kHeight, &why);
    ASSERT_TRUE(window) << why;
  }

  // Pumps until the window shows `expected`; what it shows.
  std::vector<uint32_t> shownOnceEqual(const std::vector<uint32_t>& expected) {
    std::vector<uint32_t> shown;
    window->pumpUntil([&] { return (shown = window->capture(kWidth, kHeight)) == expected; }, [&] { ui.idle(); });
    return shown;
  }

  std::unique_ptr<realwindow::HostWindow> window;
  UiHost ui;
};

TEST_F(Lv2UiTest, ShowsTheVst2EditorsPixelsAndFollowsPortChanges) {
  ASSERT_TRUE(ui.open(window->handle()));
  EXPECT_EQ(ui.widget, window->firstChild());
  // The size is in the window's hints; ui:resize is not asked at opening.
  int hintedWidth = 0, hintedHeight = 0;
  ASSERT_TRUE(window->childSizeHint(ui.widget, &hintedWidth, &hintedHeight));
  EXPECT_EQ(hintedWidth, kWidth);
  EXPECT_EQ(hintedHeight, kHeight);
  EXPECT_EQ(ui.resizedWidth, 0);

  auto reference = editortest::createLinkedPlugin();
  ASSERT_TRUE(reference);
  std::vector<uint32_t> expected = editortest::offscreenPicture(*reference);
  EXPECT_EQ(realwindow::describeDifference(expected, shownOnceEqual(expected), kWidth), "");

  // Port values and the normalised values the VST 2 form holds for them.
  struct Change {
    uint32_t port;
    float portValue;
    float normalised;
  };
  const Change kChanges[] = {{0, 5.0f, 1.0f}, {3, 180.0f, 0.5f}, {6, 2.0f, 2.0f / 3.0f}, {9, 0.7f, 0.7f},
                             {12, 0.25f, 0.25f}, {10, 3.0f, 1.0f}, {4, 0.01f, 0.0f}};
  for (const Change& c : kChanges) {
    ui.portEvent(c.port, c.portValue);
    reference->setParameter(static_cast<VstInt32>(c.port), c.normalised);
  }
  ui.descriptor->port_event(ui.handle, 1, sizeof(float), 1, &kChanges[0].portValue);  // not floatProtocol: ignored
  ui.descriptor->port_event(ui.handle, 40, sizeof(float), 0, &kChanges[0].portValue);  // no such port
  expected = editortest::offscreenPicture(*reference);
  EXPECT_EQ(realwindow::describeDifference(expected, shownOnceEqual(expected), kWidth), "");
  EXPECT_TRUE(ui.writes.empty()) << "a host's change goes back to no host";
}

TEST_F(Lv2UiTest, AClickAndADragWritePortsInsideGestures) {
  ASSERT_TRUE(ui.open(window->handle()));
  const auto idle = [&] { ui.idle(); };
  window->pump(50, idle);

  window->click(33, 116 + 30);  // the third quarter of the LFO 2 selector: Triangle
  ASSERT_TRUE(window->pumpUntil([&] { return ui.touches.size() == 2; }, idle));
  EXPECT_EQ(ui.order, (std::vector<std::string>{"touch+ 6", "write 6", "touch- 6"}));
  ASSERT_EQ(ui.writes.size(), 1u);
  EXPECT_EQ(ui.writes[0].value, 2.0f);

  // Frequency 1 from its left part to beyond its right end.
  ui.order.clear();
  ui.writes.clear();
  window->moveMouse(200, 63);
  window->pressLeft();
  window->pump(30, idle);
  for (int x = 300; x <= 700; x += 100) {
    window->moveMouse(x, 63);
    window->pump(30, idle);
  }
  window->releaseLeft();
  ASSERT_TRUE(window->pumpUntil([&] { return !ui.order.empty() && ui.order.back() == "touch- 0"; }, idle));
  EXPECT_EQ(ui.order.front(), "touch+ 0");
  ASSERT_GE(ui.writes.size(), 2u);
  for (const Write& w : ui.writes) EXPECT_EQ(w.port, 0u);
  // The press: the handle's middle at x = 200, (200 - 132 - 5 + 1) / 457 of the way, in Hz.
  EXPECT_NEAR(ui.writes.front().value, 0.01 + 4.99 * 64.0 / 457.0, 1e-6);
  EXPECT_EQ(ui.writes.back().value, 5.0f);
}

TEST_F(Lv2UiTest, ClosingDuringADragEndsTheGesture) {
  ASSERT_TRUE(ui.open(window->handle()));
  const auto idle = [&] { ui.idle(); };
  window->pump(50, idle);
  window->moveMouse(659, 60);  // the Dry/Wet handle, at the top
  window->pressLeft();
  window->pump(30, idle);
  window->moveMouse(659, 120);
  ASSERT_TRUE(window->pumpUntil([&] { return ui.writes.size() >= 2; }, idle));
  ui.close();
  window->releaseLeft();
  window->pump(30, {});
  ASSERT_FALSE(ui.touches.empty());
  EXPECT_EQ(ui.order.front(), "touch+ 12");
  EXPECT_EQ(ui.order.back(), "touch- 12");
  EXPECT_EQ(window->childCount(), 0);
}

TEST_F(Lv2UiTest, OpensAndClosesManyTimes) {
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(ui.open(window->handle())) << i;
    ui.idle();
    ui.close();
  }
  window->pump(30, {});
  EXPECT_EQ(window->childCount(), 0);
}

TEST_F(Lv2UiTest, RefusesWithoutAParentOrIdleCallsOrForAnotherPlugin) {
  EXPECT_FALSE(ui.open(nullptr));
  EXPECT_FALSE(ui.open(window->handle(), false));
  EXPECT_FALSE(ui.open(window->handle(), true, true, true, "urn:harvelt:someone-else"));
  // Resize and touch are optional.
  ASSERT_TRUE(ui.open(window->handle(), true, false, false));
  ui.close();
  EXPECT_EQ(window->childCount(), 0);
}

TEST(Lv2PlusUi, ShowsThePlusEditorAndWritesAClickInsideAGesture) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  std::string why;
  auto module = vsthost::Module::load(PLUS_MODULE, &why);
  ASSERT_TRUE(module) << why;
  auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &why);
  ASSERT_TRUE(plugin) << why;
  ERect* rect = nullptr;
  plugin->dispatch(effEditGetRect, 0, 0, &rect);
  ASSERT_TRUE(rect);
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  auto window = realwindow::HostWindow::open(width, height, &why);
  ASSERT_TRUE(window) << why;

  // The Plus module's editor first, as a VST 2 host shows it.
  ASSERT_TRUE(plugin->openEditor(window->handle()));
  std::vector<uint32_t> vst2;
  window->pumpUntil([&] { return (vst2 = window->capture(width, height)) != std::vector<uint32_t>(vst2.size(), 0); },
                    [&] { plugin->idleEditor(); });
  window->pump(200, [&] { plugin->idleEditor(); });
  vst2 = window->capture(width, height);
  withoutMeters(vst2, width, 100);
  plugin->closeEditor();
  window->pump(30, {});

  UiHost ui(kPlusUiLibrary, kPlusPluginUri);
  ASSERT_TRUE(ui.open(window->handle()));
  EXPECT_EQ(ui.widget, window->firstChild());
  int hintedWidth = 0, hintedHeight = 0;
  ASSERT_TRUE(window->childSizeHint(ui.widget, &hintedWidth, &hintedHeight));
  EXPECT_EQ(hintedWidth, width);
  EXPECT_EQ(hintedHeight, height);
  EXPECT_EQ(ui.resizedWidth, 0);
  const auto idle = [&] { ui.idle(); };
  // The title bar names the VST 2 form's program, which the LV2 form has not.
  constexpr int kBelowTitle = 40;  // px
  const std::vector<uint32_t> expected(vst2.begin() + kBelowTitle * width, vst2.end());
  std::vector<uint32_t> shown;
  window->pumpUntil([&] {
    const std::vector<uint32_t> all = window->capture(width, height);
    shown.assign(all.begin() + kBelowTitle * width, all.end());
    return shown == expected;
  }, idle);
  EXPECT_EQ(realwindow::describeDifference(expected, shown, width), "");

  // "Mono Sum", the Input switch's right half.
  window->click(pluslayout::kInputSwitch.left + pluslayout::kInputSwitch.width * 3 / 4,
                pluslayout::kInputSwitch.top + pluslayout::kInputSwitch.height / 2);
  ASSERT_TRUE(window->pumpUntil([&] { return ui.touches.size() >= 2; }, idle));
  EXPECT_EQ(ui.order, (std::vector<std::string>{"touch+ 18", "write 18", "touch- 18"}));
  ASSERT_EQ(ui.writes.size(), 1u);
  EXPECT_EQ(ui.writes[0].value, 1.0f);
  ui.close();
  window->pump(30, {});
  EXPECT_EQ(window->childCount(), 0);
}

TEST(Lv2PlusUi, TheSizeButtonsRebuildItAtThatSizeAskingTheHostWhereItCan) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  using namespace pluslayout;
  using pluslayout::kHeight;
  using pluslayout::kWidth;
  std::string why;
  auto module = vsthost::Module::load(PLUS_MODULE, &why);
  ASSERT_TRUE(module) << why;
  auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &why);
  ASSERT_TRUE(plugin) << why;
  // The Plus module's offscreen picture at 150 %, below its title bar (which
  // names the VST 2 form's program).
  plugin->dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, 1.5f);
  const int width = scaled(kWidth, 150), height = scaled(kHeight, 150);
  const int belowTitle = scaled(40, 150);
  std::vector<uint32_t> reference = editortest::offscreenPicture(*plugin);
  ASSERT_EQ(reference.size(), static_cast<size_t>(width) * height);
  withoutMeters(reference, width, 150);
  auto window = realwindow::HostWindow::open(width, height, &why);
  ASSERT_TRUE(window) << why;
  const std::vector<uint32_t> expected = window->asShown({reference.begin() + belowTitle * width, reference.end()});

  for (const bool withResize : {true, false}) {
    SCOPED_TRACE(withResize ? "with ui:resize" : "without ui:resize");
    UiHost ui(kPlusUiLibrary, kPlusPluginUri);
    ASSERT_TRUE(ui.open(window->handle(), true, withResize));
    const auto idle = [&] { ui.idle(); };
    EXPECT_EQ(ui.resizedWidth, 0);
    window->pump(50, idle);
    const Box sizes = scaled(kSizeSwitch, 100);
    window->click(sizes.left + sizes.width / 2, sizes.top + sizes.height / 2);  // "150 %", the middle cell
    int w = 0, h = 0;
    ASSERT_TRUE(window->pumpUntil([&] {
      return window->childCount() == 1 && window->childSize(window->firstChild(), &w, &h) && w == width;
    }, idle));
    EXPECT_EQ(h, height);
    int hintedWidth = 0, hintedHeight = 0;
    ASSERT_TRUE(window->childSizeHint(window->firstChild(), &hintedWidth, &hintedHeight));
    EXPECT_EQ(hintedWidth, width);
    EXPECT_EQ(hintedHeight, height);
    EXPECT_EQ(ui.resizedWidth, withResize ? width : 0);
    EXPECT_EQ(ui.resizedHeight, withResize ? height : 0);
    std::vector<uint32_t> shown;
    window->pumpUntil([&] {
      const std::vector<uint32_t> all = window->capture(width, height);
      shown.assign(all.begin() + belowTitle * width, all.end());
      return shown == expected;
    }, idle);
    EXPECT_EQ(realwindow::describeDifference(expected, shown, width), "");
    ui.close();
    window->pump(30, {});
    EXPECT_EQ(window->childCount(), 0);
  }
}

TEST(Lv2PlusUi, OpensAtTheSizeNearestTheHostsScaleFactor) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  using namespace pluslayout;
  using pluslayout::kHeight;
  using pluslayout::kWidth;
  std::string why;
  auto window = realwindow::HostWindow::open(scaled(kWidth, 200), scaled(kHeight, 200), &why);
  ASSERT_TRUE(window) << why;
  const struct {
    float factor;  // 0: no option; a factor that is no scale opens at 100 %
    int percent;
  } kCases[] = {{0.0f, 100}, {1.0f, 100}, {1.24f, 100}, {1.26f, 150}, {1.5f, 150}, {1.8f, 200}, {3.0f, 200},
                {-1.0f, 100}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.factor);
    UiHost ui(kPlusUiLibrary, kPlusPluginUri);
    ui.scaleFactor = c.factor;
    ASSERT_TRUE(ui.open(window->handle()));
    int hintedWidth = 0, hintedHeight = 0;
    ASSERT_TRUE(window->childSizeHint(ui.widget, &hintedWidth, &hintedHeight));
    EXPECT_EQ(hintedWidth, scaled(kWidth, c.percent));
    EXPECT_EQ(hintedHeight, scaled(kHeight, c.percent));
    ui.close();
  }
}

}  // namespace
