// Every form's editor in a real window (X11 under Xvfb, Win32 under wine)
// shows the pixels the built VST 2 module's editor of its edition shows: the
// VST3 view, the CLAP editor and, on Linux, the LV2 UI, each from the built
// binary as a host loads it. The LV2 Plus UI names the plug-in in its title bar, where the
// VST 2 form names the program: its title bar is left out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "clap_host.h"
#include "real_window.h"
#include "vst3_host.h"
#include "vst_host.h"
#ifndef _WIN32
#include "lv2_ui_host.h"
#endif

namespace {

using namespace v3;

const char* const kNative = vst3host::kNativePlatform;

struct Edition {
  const char* name;
  const char* vst2Stem;  // the VST 2 module beside the test
  const char* vst3Bundle;
  const char* lv2Ui;     // the UI library in the built LV2 folder
  const char* lv2Uri;
  int lv2TitleRows;      // rows of the LV2 UI's title bar that differ by design
  bool vst2HasMeters;    // the mono check and correlation meter, which a UI apart from its DSP lacks
  const char* clapId;
};

const Edition kEditions[] = {
    {"Orbivane", "orbivane", "Orbivane", "orbivane.lv2/orbivane_ui.so", "urn:harvelt:orbivane", 0, false, "harvelt.orbivane"},
    {"OrbivanePlus", "orbivane-plus", "OrbivanePlus", "orbivane-plus.lv2/orbivane-plus_ui.so",
     "urn:harvelt:orbivane-plus", 40, true, "harvelt.orbivane-plus"},
};

void PrintTo(const Edition& e, std::ostream* out) { *out << e.name; }

class EditorPixels : public ::testing::TestWithParam<Edition> {
 protected:
  void SetUp() override {
    if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  }

  // What the window shows once two captures 100 ms apart agree, and something is drawn.
  std::vector<uint32_t> settled(const std::function<void()>& idle) {
    std::vector<uint32_t> last;
    for (int round = 0; round < 40; ++round) {
      window->pump(100, idle);
      std::vector<uint32_t> now = window->capture(width, height);
      if (now == last && now != std::vector<uint32_t>(now.size(), now.empty() ? 0 : now[0])) return now;
      last = std::move(now);
    }
    return last;
  }

  // Pumps until the window shows `expected` from row `fromRow` down; what it shows there.
  std::vector<uint32_t> shownBelow(int fromRow, const std::vector<uint32_t>& expected,
                                   const std::function<void()>& idle) {
    std::vector<uint32_t> shown;
    window->pumpUntil([&] {
      const std::vector<uint32_t> all = window->capture(width, height);
      shown.assign(all.begin() + static_cast<size_t>(fromRow) * width, all.end());
      return shown == expected;
    }, idle);
    return shown;
  }

  std::unique_ptr<realwindow::HostWindow> window;
  int width = 0, height = 0;
};

TEST_P(EditorPixels, EveryFormShowsTheVst2EditorsPixels) {
  const Edition& e = GetParam();

  // The VST 2 module's editor, as a VST 2 host opens it.
  std::string why;
  auto module = vsthost::Module::load(vsthost::modulePathBeside(e.vst2Stem), &why);
  ASSERT_TRUE(module) << why;
  auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &why);
  ASSERT_TRUE(plugin) << why;
  ERect* rect = nullptr;
  plugin->dispatch(effEditGetRect, 0, 0, &rect);
  ASSERT_TRUE(rect);
  width = rect->right - rect->left;
  height = rect->bottom - rect->top;
  window = realwindow::HostWindow::open(width, height, &why);
  ASSERT_TRUE(window) << why;
  ASSERT_TRUE(plugin->openEditor(window->handle()));
  const std::vector<uint32_t> vst2 = settled([&] { plugin->idleEditor(); });
  plugin->closeEditor();
  window->pump(30, {});
  ASSERT_EQ(window->childCount(), 0);

  {
    SCOPED_TRACE("VST3");
    std::string error;
    auto bundle = vst3host::Module::load(vst3host::builtBundle(e.vst3Bundle), &error);
    ASSERT_TRUE(bundle) << error;
    auto instance = vst3host::Instance::create(*bundle, 0, &error);
    ASSERT_TRUE(instance) << error;
    IPlugView* view = instance->controller->createView("editor");
    ASSERT_TRUE(view);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, width);
    EXPECT_EQ(size.bottom - size.top, height);
    vst3host::Frame frame;
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    ASSERT_EQ(view->attached(window->handle(), kNative), kResultOk);
    const std::vector<uint32_t> shown = shownBelow(0, vst2, [&] { frame.runTimers(); });
    EXPECT_EQ(realwindow::describeDifference(vst2, shown, width), "");
    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
    window->pump(30, {});
  }

  {
    SCOPED_TRACE("CLAP");
    std::string error;
    auto module = claphost::Module::load(claphost::builtModule(), &error);
    ASSERT_TRUE(module) << error;
    claphost::Host host;
    auto instance = claphost::Instance::create(*module, e.clapId, host, &error);
    ASSERT_TRUE(instance) << error;
    auto gui = instance->extension<clap::PluginGui>(clap::kExtGui);
    ASSERT_TRUE(gui);
    const clap::Plugin* p = instance->plugin();
    // Embedded in this system's windows only.
    EXPECT_TRUE(gui->is_api_supported(p, claphost::kNativeApi, false));
    EXPECT_FALSE(gui->is_api_supported(p, claphost::kNativeApi, true));
    EXPECT_FALSE(gui->is_api_supported(p, claphost::kForeignApi, false));
    const char* preferred = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(p, &preferred, &floating));
    EXPECT_STREQ(preferred, claphost::kNativeApi);
    EXPECT_FALSE(floating);
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(gui->get_size(p, &w, &h)) << "before create";
    ASSERT_TRUE(gui->create(p, claphost::kNativeApi, false));
    EXPECT_FALSE(gui->create(p, claphost::kNativeApi, false)) << "a second create";
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    EXPECT_EQ(static_cast<int>(w), width);
    EXPECT_EQ(static_cast<int>(h), height);
    EXPECT_FALSE(gui->can_resize(p));
    uint32_t aw = 1, ah = 1;
    ASSERT_TRUE(gui->adjust_size(p, &aw, &ah));
    EXPECT_EQ(aw, w);
    EXPECT_EQ(ah, h);
    EXPECT_TRUE(gui->set_size(p, w, h));
    EXPECT_FALSE(gui->set_size(p, w + 1, h));
    clap::Window parent{};
    parent.api = claphost::kNativeApi;
#ifdef _WIN32
    parent.win32 = window->handle();
#else
    parent.x11 = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window->handle()));
#endif
    ASSERT_TRUE(gui->set_parent(p, &parent));
    ASSERT_TRUE(gui->show(p));
#ifndef _WIN32
    // The tick runs on the host's timer; the X11 connection is watched for reading only.
    ASSERT_EQ(host.timers.size(), 1u);
    ASSERT_EQ(host.fds.size(), 1u);
    EXPECT_EQ(host.fds[0].second, uint32_t{clap::kFdRead});
#endif
    const std::vector<uint32_t> shown = shownBelow(0, vst2, [&] {
      host.runFds();
      host.runTimers();
    });
    EXPECT_EQ(realwindow::describeDifference(vst2, shown, width), "");
    EXPECT_TRUE(gui->hide(p));
    gui->destroy(p);
    EXPECT_TRUE(host.timers.empty());
    EXPECT_TRUE(host.fds.empty());
    window->pump(30, {});
    EXPECT_EQ(window->childCount(), 0);
    EXPECT_TRUE(host.threadFaults.empty());
  }

#ifndef _WIN32
  {
    SCOPED_TRACE("LV2");
    lv2uitest::UiHost ui(std::string(ORBIVANE_LV2_FOLDER) + "/" + e.lv2Ui, e.lv2Uri);
    ASSERT_TRUE(ui.open(window->handle()));
    // The UI gives its size in its window's hints.
    int hintedWidth = 0, hintedHeight = 0;
    ASSERT_TRUE(window->childSizeHint(ui.widget, &hintedWidth, &hintedHeight));
    EXPECT_EQ(hintedWidth, width);
    EXPECT_EQ(hintedHeight, height);
    std::vector<uint32_t> withoutDsp = vst2;
    if (e.vst2HasMeters) lv2uitest::withoutMeters(withoutDsp, width, 100);
    const std::vector<uint32_t> expected(withoutDsp.begin() + static_cast<size_t>(e.lv2TitleRows) * width,
                                         withoutDsp.end());
    const std::vector<uint32_t> shown = shownBelow(e.lv2TitleRows, expected, [&] { ui.idle(); });
    EXPECT_EQ(realwindow::describeDifference(expected, shown, width), "");
    ui.close();
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(Editions, EditorPixels, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition>& info) { return std::string(info.param.name); });

}  // namespace
