// The built Plus module's editor in real windows, opened through effEditOpen
// as a host does (X11 under Xvfb, Win32 under wine): at each size the screen
// can hold (scripts/test.sh gives it 1920x1200, room for all three) it shows
// exactly the offscreen render; a drag on each kind of control given through
// the window system reaches the host inside its gesture; a double-click opens
// a read-out for typing; the size selector makes the host resize its window;
// and the motion display moves while audio runs and rests when it stops.
// The preset bar saves, lists and loads the user's presets in a scratch
// user folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "vst2/host_scale.h"
#include "editor_of.h"
#include "orbivane_plus_editor.h"
#include "plus_services.h"
#include "preset_files.h"
#include "real_window.h"
#include "scratch_dir.h"
#include "vst2_module.h"
#include "vst_host.h"

namespace {

using namespace pluslayout;

std::string plusModulePath() {
  const std::string classic = vsthost::defaultModulePath();
  const size_t dot = classic.find_last_of('.');
  return classic.substr(0, dot) + "-plus" + classic.substr(dot);
}

// The offscreen picture of the linked Plus at `percent`, as a host opens it.
std::vector<uint32_t> offscreenPicture(int percent) {
  auto module = vsthost::Module::linked(VSTPluginMain, "linked plus");
  std::string error;
  auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &error);
  EXPECT_TRUE(plugin) << error;
  if (!plugin) return {};
  plugin->dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, percent / 100.0f);
  plugin->openEditor(nullptr);
  plugin->idleEditor();
  auto* editor = guiEditorOf(plugin->effect());
  const gui::PixelView view = editor->getFrame()->pixels();
  std::vector<uint32_t> picture(view.pixels, view.pixels + view.width * view.height);
  plugin->closeEditor();
  return picture;
}

// The user's preset folder moved into a scratch folder while it lives.
class ScratchUserFolder {
 public:
#ifdef _WIN32
  ScratchUserFolder() : names{"APPDATA"} {
    keep();
    _putenv_s("APPDATA", (dir / "appdata").c_str());
    folder = dir / "appdata" + "\\harvelt\\Orbivane\\Presets";
  }
  ~ScratchUserFolder() {
    for (size_t i = 0; i < names.size(); ++i) _putenv_s(names[i], had[i] ? values[i].c_str() : "");
  }
#else
  ScratchUserFolder() : names{"HOME", "XDG_DATA_HOME"} {
    keep();
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    folder = dir / "data/orbivane/presets";
  }
  ~ScratchUserFolder() {
    for (size_t i = 0; i < names.size(); ++i) had[i] ? setenv(names[i], values[i].c_str(), 1) : unsetenv(names[i]);
  }
#endif
  std::string file(const std::string& name) const { return folder + "/" + name + ".orbivaneplus"; }
  std::string folder;

 private:
  void keep() {
    for (const char* name : names) {
      const char* v = std::getenv(name);
      had.push_back(v != nullptr);
      values.push_back(v ? v : "");
    }
  }
  ScratchDir dir;
  std::vector<const char*> names;
  std::vector<bool> had;
  std::vector<std::string> values;
};

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PlusInARealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
    std::string why;
    module = vsthost::Module::load(plusModulePath(), &why);
    ASSERT_TRUE(module) << why;
    plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &why);
    ASSERT_TRUE(plugin) << why;
  }
  void TearDown() override {
    if (plugin) plugin->closeEditor();
  }

  // Opens a host window of the editor's size and the editor in it.
  void openAt(int percent) {
    plugin->dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, percent / 100.0f);
    ERect* rect = nullptr;
    plugin->dispatch(effEditGetRect, 0, 0, &rect);
    ASSERT_TRUE(rect);
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    EXPECT_EQ(width, scaled(kWidth, percent));
    EXPECT_EQ(height, scaled(kHeight, percent));
    std::string why;
    host = realwindow::HostWindow::open(width, height, &why);
    ASSERT_TRUE(host) << why;
    ASSERT_TRUE(plugin->openEditor(host->handle()));
    host->pump(50, idle);
  }

  // Where a layout box lies in the window at `percent`, its centre.
  static CPoint centre(const Box& box, int percent, int32_t dy = 0) {
    const Box b = scaled(Box{box.left, box.top + dy, box.width, box.height}, percent);
    return CPoint(b.left + b.width / 2, b.top + b.height / 2);
  }

  std::vector<vsthost::HostCall> gesture() {
    std::vector<vsthost::HostCall> calls;
    for (const vsthost::HostCall& c : plugin->calls())
      if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterAutomate || c.opcode == audioMasterEndEdit)
        calls.push_back(c);
    return calls;
  }

  // Every automation lies inside a begin and end of its parameter.
  void expectBracketed(const char* what) {
    int open = -1;
    for (const vsthost::HostCall& c : gesture()) {
      if (c.opcode == audioMasterBeginEdit) {
        EXPECT_EQ(open, -1) << what;
        open = c.index;
      } else if (c.opcode == audioMasterAutomate) {
        EXPECT_EQ(c.index, open) << what << ": an automation outside its gesture";
      } else {
        EXPECT_EQ(c.index, open) << what;
        open = -1;
      }
    }
    EXPECT_EQ(open, -1) << what << ": a gesture left open";
  }

  std::unique_ptr<vsthost::Module> module;
  std::unique_ptr<vsthost::Plugin> plugin;
  std::unique_ptr<realwindow::HostWindow> host;
  int width = 0, height = 0;
  std::function<void()> idle = [this] { plugin->idleEditor(); };
};

TEST_F(PlusInARealWindow, ShowsTheOffscreenPictureAtEachSize) {
  std::string skipped;
  for (const int percent : kScalePercent) {
    SCOPED_TRACE(percent);
    const std::vector<uint32_t> expected = offscreenPicture(percent);
    openAt(percent);
    int screenWidth = 0, screenHeight = 0;
    host->screenSize(&screenWidth, &screenHeight);
    if (width <= screenWidth && height <= screenHeight) {
      const std::vector<uint32_t> want = host->asShown(expected);
      std::vector<uint32_t> shown;
      host->pumpUntil([&] { return (shown = host->capture(width, height)) == want; }, idle);
      EXPECT_EQ(realwindow::describeDifference(want, shown, width), "");
    } else {
      // Only part of the window could be captured: a smaller screen than this test wants.
      skipped += " " + std::to_string(percent) + " % (" + std::to_string(width) + "x" + std::to_string(height) +
                 " px on a " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " screen)";
    }
    plugin->closeEditor();
    host.reset();
  }
  if (!skipped.empty()) GTEST_SKIP() << "the screen is too small for the window at" << skipped;
}

TEST_F(PlusInARealWindow, ADragOnEachKindOfControlReachesTheHost) {
  openAt(150);
  const int p = 150;
  const Box rateTrack = inLfoPanel(kLfoTrack, 1, kLfoSliderRowTop[0]);
  const Box waveforms = inLfoPanel(kWaveformSwitch, 0);
  const struct {
    const char* what;
    CPoint from, to;
    int index;
    float value;
  } cases[] = {
      {"rate slider", centre(rateTrack, p),
       CPoint(scaled(rateTrack.left + rateTrack.width, p) + 40, centre(rateTrack, p).y), kFrequency2, 1.0f},
      {"waveform selector", centre(waveforms, p), CPoint(scaled(waveforms.left, p) + 2, centre(waveforms, p).y),
       kWaveform1, 0.0f},
      {"input selector", centre(kInputSwitch, p),
       CPoint(scaled(kInputSwitch.left + kInputSwitch.width, p) - 3, centre(kInputSwitch, p).y), kInput, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plugin->clearCalls();
    host->moveMouse(c.from.x, c.from.y);
    host->pressLeft();
    host->pump(30, idle);
    host->moveMouse(c.to.x, c.to.y);
    host->pump(30, idle);
    host->releaseLeft();
    ASSERT_TRUE(host->pumpUntil([&] { return !plugin->callsOf(audioMasterEndEdit).empty(); }, idle));
    const std::vector<vsthost::HostCall> calls = gesture();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.front().index, c.index);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    EXPECT_EQ(plugin->getParameter(c.index), c.value);
  }

  // A double-click on a read-out opens it; the host's keys type into it.
  const CPoint readOut = centre(kGlobalReadOut, p, kGlobalSliderTop[0]);
  plugin->clearCalls();
  host->click(readOut.x, readOut.y);
  host->click(readOut.x, readOut.y);
  host->pump(50, idle);
  for (const char c : std::string("50")) plugin->dispatch(effEditKeyDown, c, 0, nullptr, 0.0f);
  plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0.0f);
  EXPECT_EQ(plugin->getParameter(kDepth), 0.5f);
  EXPECT_EQ(plugin->callsOf(audioMasterBeginEdit).size(), 1u);
  EXPECT_EQ(plugin->callsOf(audioMasterEndEdit).size(), 1u);

  // The same with the keys typed into the window itself.
  const CPoint smoothing = centre(kGlobalReadOut, p, kGlobalSliderTop[1]);
  host->click(smoothing.x, smoothing.y);
  host->click(smoothing.x, smoothing.y);
  host->pump(50, idle);
  host->typeLine("250 ms");
  EXPECT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kSmoothing) == 0.5f; }, idle))
      << plugin->getParameter(kSmoothing);
}

// Each gesture of the redesigned editor through the window system, with the
// host calls it must make: a Shift drag moves finely, a double-click resets,
// the wheel and the arrows step, the shape picture's drag moves the phase,
// the preset bar steps the programs, A/B and undo/redo put values back, each
// value inside its gesture.
TEST_F(PlusInARealWindow, EachGestureMakesItsHostCalls) {
  openAt(100);
  const int p = 100;
  auto settle = [&] { host->pump(40, idle); };
  auto handleCentre = [&](const Box& track, int index) {
    const Box t = scaled(track, p), h = scaled(kHandle, p);
    const float v = plugin->getParameter(index);
    return CPoint(t.left + static_cast<int>(v * (t.width - h.width)) + h.width / 2, t.top + t.height / 2);
  };

  // A Shift drag: a tenth of the movement.
  if (host->keepsKeysWhileMoving()) {
    SCOPED_TRACE("fine drag");
    const Box amplitude = inLfoPanel(kLfoTrack, 0, kLfoSliderRowTop[2]);
    plugin->clearCalls();
    const float before = plugin->getParameter(kAmplitude1);
    const CPoint from = handleCentre(amplitude, kAmplitude1);
    host->moveMouse(from.x, from.y);
    host->pressLeft();
    settle();
    host->holdShift(true);
    host->moveMouse(from.x - 1, from.y);
    settle();
    host->moveMouse(from.x - 1 - 46, from.y);
    settle();
    host->releaseLeft();
    host->holdShift(false);
    ASSERT_TRUE(host->pumpUntil([&] { return !plugin->callsOf(audioMasterEndEdit).empty(); }, idle));
    const int travel = scaled(amplitude.width, p) - scaled(kHandle.width, p);
    EXPECT_NEAR(plugin->getParameter(kAmplitude1), before - 46.0 / (10.0 * travel), 2.0 / travel);
    expectBracketed("fine drag");
  }

  // A double-click on a slider restores its default.
  {
    const Box depth{kGlobalTrack.left, kGlobalTrack.top + kGlobalSliderTop[0], kGlobalTrack.width,
                    kGlobalTrack.height};
    const CPoint at = centre(depth, p);
    host->click(at.x, at.y);  // the value under the mouse first
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kDepth) < 0.6f; }, idle));
    host->pump(600, idle);  // too long for a double-click
    plugin->clearCalls();
    host->click(at.x, at.y);
    host->click(at.x, at.y);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kDepth) == 1.0f; }, idle))
        << plugin->getParameter(kDepth);
    ASSERT_FALSE(plugin->callsOf(audioMasterAutomate).empty());
    EXPECT_EQ(plugin->callsOf(audioMasterAutomate).back().opt, 1.0f);
  }

  // The wheel steps Dry/Wet by a tenth; the arrows step the clicked Sync by one note value.
  {
    const Box dryWet{kGlobalTrack.left, kGlobalTrack.top + kGlobalSliderTop[2], kGlobalTrack.width,
                     kGlobalTrack.height};
    const CPoint at = centre(dryWet, p);
    host->moveMouse(at.x, at.y);
    settle();
    plugin->clearCalls();
    host->wheel(-1);
    ASSERT_TRUE(host->pumpUntil([&] { return !plugin->callsOf(audioMasterAutomate).empty(); }, idle));
    EXPECT_EQ(plugin->getParameter(kDryWet), 0.9f);
    const CPoint sync = centre(inLfoPanel(kLfoTrack, 1, kLfoSliderRowTop[1]), p);
    host->click(sync.x, sync.y);
    settle();
    const float before = plugin->getParameter(kSync2);
    host->tapArrow(realwindow::Arrow::kRight);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kSync2) != before; }, idle));
    EXPECT_NEAR(plugin->getParameter(kSync2), before + 1.0f / 23, 1e-6);
  }

  // The shape picture dragged a quarter of its width to the right: the phase a quarter turn back.
  {
    SCOPED_TRACE("phase drag");
    const Box picture = scaled(inLfoPanel(kShapePicture, 2), p);
    plugin->clearCalls();
    const int y = picture.top + picture.height / 2;
    host->moveMouse(picture.left + 20, y);
    host->pressLeft();
    settle();
    host->moveMouse(picture.left + 20 + picture.width / 8, y);
    settle();
    host->moveMouse(picture.left + 20 + picture.width / 4, y);
    settle();
    host->releaseLeft();
    ASSERT_TRUE(host->pumpUntil([&] { return !plugin->callsOf(audioMasterEndEdit).empty(); }, idle));
    EXPECT_NEAR(plugin->getParameter(kPhase3), 0.75f, 1e-6);
    EXPECT_EQ(plugin->callsOf(audioMasterBeginEdit).front().index, kPhase3);
    expectBracketed("phase drag");
  }

  // Undo takes the phase drag back, redo does it again, each as a gesture.
  {
    plugin->clearCalls();
    const CPoint undo = centre(kUndoButton, p), redo = centre(kRedoButton, p);
    host->click(undo.x, undo.y);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kPhase3) == 0.0f; }, idle));
    expectBracketed("undo");
    plugin->clearCalls();
    host->click(redo.x, redo.y);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kPhase3) == 0.75f; }, idle));
    expectBracketed("redo");
  }

  // B starts as a copy of A; Depth changed on B; A brings it back.
  {
    const CPoint a = centre(kCompareA, p), b = centre(kCompareB, p);
    host->click(b.x, b.y);
    settle();
    const Box depth{kGlobalTrack.left, kGlobalTrack.top + kGlobalSliderTop[0], kGlobalTrack.width,
                    kGlobalTrack.height};
    const CPoint d = centre(depth, p);
    host->moveMouse(d.x, d.y);
    settle();
    host->wheel(-2);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kDepth) < 0.85f; }, idle));
    plugin->clearCalls();
    host->click(a.x, a.y);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kDepth) == 1.0f; }, idle));
    expectBracketed("A");
    plugin->clearCalls();
    host->click(b.x, b.y);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->getParameter(kDepth) < 0.85f; }, idle));
    expectBracketed("B");
  }

  // Next and previous: the program, and the host hears of every value that changed.
  {
    const CPoint next = centre(kNextButton, p), previous = centre(kPreviousButton, p);
    plugin->clearCalls();
    host->click(next.x, next.y);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->program() == 1; }, idle));
    EXPECT_FALSE(plugin->callsOf(audioMasterAutomate).empty());
    expectBracketed("next");
    for (const vsthost::HostCall& c : plugin->callsOf(audioMasterAutomate))
      EXPECT_EQ(c.opt, plugin->getParameter(c.index)) << c.index;
    host->click(previous.x, previous.y);
    ASSERT_TRUE(host->pumpUntil([&] { return plugin->program() == 0; }, idle));
  }
}

// "Save as a preset" from the menu, its name typed into the window: the file
// in the user folder, listed after the programs and loaded back bit for bit
// as the host's gestures; a damaged file changes nothing; an existing preset
// is replaced only after Replace is clicked.
TEST_F(PlusInARealWindow, SavesListsAndLoadsTheUsersPresets) {
#ifdef _WIN32
  {  // Where Windows keeps them: under the user's roaming application data.
    const char* appData = std::getenv("APPDATA");
    ASSERT_TRUE(appData && *appData);
    std::string reason;
    EXPECT_EQ(presets::userPresetFolder(&reason), std::string(appData) + "\\harvelt\\Orbivane\\Presets");
  }
#endif
  ScratchUserFolder user;
  openAt(100);
  const int p = 100;
  auto settle = [&] { host->pump(40, idle); };
  auto clickAt = [&](const CPoint& at) {
    host->click(at.x, at.y);
    settle();
  };
  const int row = scaled(kMenuRow, p);
  auto menuRow = [&](int i) {
    return CPoint(scaled(kMenu.left + kMenu.width / 2, p), scaled(kMenu.top, p) + 1 + row * i + row / 2);
  };
  const CPoint programName = centre(kProgramName, p);
  // The prompt's buttons from the right: OK or Cancel, then Save or Replace.
  const Box prompt = scaled(kPrompt, p);
  const CPoint rightButton(prompt.left + prompt.width - scaled(32, p), prompt.top + prompt.height / 2);
  const CPoint leftButton(rightButton.x - scaled(68, p), rightButton.y);
  auto openMenu = [&] {
    host->pump(600, idle);  // no double-click with the last click: that would rename
    clickAt(programName);
  };
  auto saveAs = [&](const char* name, int presetsListed) {
    openMenu();
    clickAt(menuRow(kNumPrograms + presetsListed));
    for (int i = 0; i < 30; ++i) plugin->dispatch(effEditKeyDown, 0, VKEY_BACK, nullptr, 0.0f);
    host->typeLine(name);
    settle();
  };
  auto setAll = [&](float base) {
    std::vector<float> v;
    for (int i = 0; i < kNumPlusParams; ++i) {
      v.push_back(base + 0.0173f * static_cast<float>(i % 5));
      plugin->setParameter(i, v.back());
    }
    settle();
    return v;
  };
  auto current = [&] {
    std::vector<float> v;
    for (int i = 0; i < kNumPlusParams; ++i) v.push_back(plugin->getParameter(i));
    return v;
  };
  auto fileValues = [&](const std::string& path) {
    Preset preset;
    std::string reason;
    if (!presets::readPresetFile(path, &preset, &reason)) return std::vector<float>();
    return std::vector<float>(preset.values, preset.values + kNumPlusParams);
  };

  const std::vector<float> a = setAll(0.11f);
  saveAs("my drift", 0);
  ASSERT_TRUE(host->pumpUntil([&] { return fileValues(user.file("my drift")) == a; }, idle))
      << "no preset in " << user.folder;
  clickAt(rightButton);  // OK: "Saved 'my drift'" goes

  // Listed after the programs; loaded back bit for bit, each value inside its gesture.
  setAll(0.43f);
  openMenu();
  plugin->clearCalls();
  clickAt(menuRow(kNumPrograms));
  ASSERT_TRUE(host->pumpUntil([&] { return current() == a; }, idle));
  expectBracketed("load");
  EXPECT_EQ(plugin->callsOf(audioMasterAutomate).size(), static_cast<size_t>(kNumPlusParams));

  // A damaged file, listed first: refused, nothing changes.
  {
    std::vector<uint8_t> bytes = bytesOf(user.file("my drift"));
    ASSERT_GT(bytes.size(), kPresetHeaderBytes + 40);
    bytes[40] ^= 0x04;
    std::ofstream(user.file("bad"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const std::vector<float> b = setAll(0.57f);
  openMenu();
  plugin->clearCalls();
  clickAt(menuRow(kNumPrograms));
  host->pump(200, idle);
  EXPECT_TRUE(plugin->callsOf(audioMasterAutomate).empty());
  EXPECT_EQ(current(), b);
  clickAt(rightButton);  // OK

  // The same name again: asked first; Cancel keeps the file, Replace replaces it.
  const std::vector<uint8_t> kept = bytesOf(user.file("my drift"));
  saveAs("my drift", 2);
  host->pump(200, idle);
  EXPECT_EQ(bytesOf(user.file("my drift")), kept);
  clickAt(rightButton);  // Cancel
  host->pump(200, idle);
  EXPECT_EQ(bytesOf(user.file("my drift")), kept);
  saveAs("my drift", 2);
  clickAt(leftButton);  // Replace
  EXPECT_TRUE(host->pumpUntil([&] { return fileValues(user.file("my drift")) == b; }, idle));
  EXPECT_EQ(presets::presetFilesIn(user.folder, PresetEdition::kOrbivanePlus).size(), 2u);
}

TEST_F(PlusInARealWindow, TheSizeSelectorResizesTheWindowThroughTheHost) {
  openAt(100);
  plugin->setResizeHook([this](int w, int h) { host->resize(w, h); });
  plugin->clearCalls();
  ASSERT_EQ(host->childCount(), 1);
  const auto child = host->firstChild();
  // "200 %", the selector's right cell.
  const Box sizes = scaled(kSizeSwitch, 100);
  host->click(sizes.left + sizes.width - 4, sizes.top + sizes.height / 2);
  ASSERT_TRUE(host->pumpUntil([&] { return !plugin->callsOf(audioMasterSizeWindow).empty(); }, idle));
  const vsthost::HostCall asked = plugin->callsOf(audioMasterSizeWindow)[0];
  EXPECT_EQ(asked.index, scaled(kWidth, 200));
  EXPECT_EQ(asked.value, scaled(kHeight, 200));
  host->pump(50, idle);
  ASSERT_EQ(host->childCount(), 1);
  // The same window, resized: a host may hold on to the one it was given.
  EXPECT_EQ(host->firstChild(), child);
  int w = 0, h = 0;
  ASSERT_TRUE(host->childSize(host->firstChild(), &w, &h));
  EXPECT_EQ(w, scaled(kWidth, 200));
  EXPECT_EQ(h, scaled(kHeight, 200));
}

TEST_F(PlusInARealWindow, TheMotionDisplayMovesWhileAudioRuns) {
  openAt(100);
  const Box m = scaled(kMotion, 100);
  auto motion = [&] {
    std::vector<uint32_t> all = host->capture(m.left + m.width, m.top + m.height);
    std::vector<uint32_t> region;
    for (int y = m.top; y < m.top + m.height; ++y)
      region.insert(region.end(), all.begin() + y * (m.left + m.width) + m.left, all.begin() + (y + 1) * (m.left + m.width));
    return region;
  };
  plugin->setSampleRate(44100.0f);
  plugin->dispatch(effMainsChanged, 0, 1);
  std::vector<float> left(512, 0.5f), right(512, 0.5f), outLeft(512), outRight(512);
  float* in[2] = {left.data(), right.data()};
  float* out[2] = {outLeft.data(), outRight.data()};
  host->pump(100, idle);
  const std::vector<uint32_t> still = motion();
  for (int block = 0; block < 40; ++block) {  // 0.46 s of audio
    plugin->processReplacing(in, out, 512);
    host->pump(12, idle);
  }
  host->pump(100, idle);
  const std::vector<uint32_t> moved = motion();
  EXPECT_NE(moved, still) << "the trace did not move while audio ran";
  host->pump(300, idle);  // audio stopped: nothing new to draw
  EXPECT_EQ(motion(), moved) << "the trace moved without audio";
}

// The mono check plays the mono sum while it is on and the editor is open,
// the meter beside it moves with the output's correlation, and neither
// enters the saved state.
TEST_F(PlusInARealWindow, TheMonoCheckPlaysTheMonoSumAndStaysOutOfTheState) {
  openAt(100);
  plugin->setSampleRate(44100.0f);
  plugin->dispatch(effMainsChanged, 0, 1);
  std::vector<float> left(512), right(512), outLeft(512), outRight(512);
  for (int i = 0; i < 512; ++i) left[i] = 0.5f, right[i] = (i % 7) * 0.1f - 0.3f;
  float* in[2] = {left.data(), right.data()};
  float* out[2] = {outLeft.data(), outRight.data()};
  auto chunk = [&] {
    void* data = nullptr;
    const VstIntPtr size = plugin->dispatch(effGetChunk, 0, 0, &data);
    return std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  const Box m = scaled(plusviews::kMetersBox, 100);
  auto meter = [&] {
    std::vector<uint32_t> all = host->capture(m.left + m.width, m.top + m.height);
    return std::vector<uint32_t>(all.begin() + (m.top + m.height - 8) * (m.left + m.width),
                                 all.begin() + (m.top + m.height - 7) * (m.left + m.width));
  };
  const std::vector<uint8_t> state = chunk();
  plugin->processReplacing(in, out, 512);
  EXPECT_NE(outLeft, outRight);
  const std::vector<uint32_t> before = meter();

  host->click(m.left + 10, m.top + 8);
  host->pump(50, idle);
  for (int block = 0; block < 40; ++block) {
    plugin->processReplacing(in, out, 512);
    ASSERT_EQ(outLeft, outRight) << block;
    host->pump(5, idle);
  }
  host->pump(100, idle);
  EXPECT_NE(meter(), before) << "the meter did not show the mono output's correlation";
  EXPECT_EQ(chunk(), state);

  plugin->closeEditor();
  plugin->processReplacing(in, out, 512);
  EXPECT_NE(outLeft, outRight) << "the mono check outlived the editor";
}

}  // namespace
