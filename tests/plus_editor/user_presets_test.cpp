// The Plus editor's preset bar on the user's preset files, over the linked
// Orbivane Plus on the offscreen toolkit, with a scratch folder for the
// user's data: a save asks for a name, makes the folder and the file; the
// menu lists the file and loads it back bit for bit through the host's
// gestures; damaged, foreign and newer files are refused with one line and
// change nothing; an existing preset is replaced only once the user agrees.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor_gesture_fixture.h"
#include "gui/window_backend_offscreen.h"
#include "plus_instance.h"
#include "editor_of.h"
#include "orbivane_plus_editor.h"
#include "preset_files.h"
#include "scratch_dir.h"
#include "vst2_module.h"

namespace {

using Mode = plusviews::PresetPrompt::Mode;

// Reads the file whole. A path that cannot be opened gives an empty vector, not an error, so a
// caller that needs content checks the size.
std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the bytes can be read back on the next line.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Values no program holds, down to the last bit.
void settle(vsthost::Plugin& plugin, float base) {
  // The remainder gives seven steps: base 0.1 yields 0.1 up to 0.1 + 6 * 0.0123457 = 0.174, and
  // parameters seven apart share a value. The highest base used here, 0.5, stays under 0.58.
  for (int i = 0; i < kNumPlusParams; ++i) plugin.setParameter(i, base + 0.0123457f * static_cast<float>(i % 7));
}

// Points HOME and XDG_DATA_HOME into a scratch folder, so saves miss the real user's presets, then
// opens the editor of a linked plug-in. The helpers drive the bar as a user would, by clicks and
// keys; the tests then compare the prompt, the parameters and the files on disk.
class UserPresetBar : public editortest::EditorGestureTest {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* v = std::getenv(name);
      // An unset variable and one set to nothing both store "", so the flag is what tells TearDown
      // which of the two to bring back.
      saved.push_back({name, v != nullptr, v ? v : ""});
    }
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    // Just the path is worked out here. The folder stays absent until a first save, which the
    // tests check.
    folder = scratch / "data/orbivane/presets";
    module = vsthost::Module::linked(VSTPluginMain, "linked plus");
    std::string error;
    plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &error);
    ASSERT_TRUE(plugin) << error;
    open();
  }
  void TearDown() override {
    // TearDown runs even when an assertion stopped SetUp, so there may be no plug-in yet.
    if (plugin) plugin->closeEditor();
    // The module is a member of this class and is destroyed before the members of the base, which
    // holds the plug-in. Without this reset the plug-in would outlive its module.
    plugin.reset();
    for (const Saved& s : saved) s.had ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
  }

  OrbivanePlusEditor* editor() {
    return static_cast<OrbivanePlusEditor*>(guiEditorOf(plugin->effect()));
  }
  CFrame* frame() override { return editor()->getFrame(); }
  plusviews::PresetPrompt* prompt() { return editor()->prompt(); }

  void click(const CRect& r) {
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    press(x, y);
    release(x, y);
  }
  void chooseItem(int i) { click(editor()->menu()->itemRect(i)); }
  // The program's name, under whatever message covers it (a click on the message takes it away).
  void openMenu() {
    if (prompt()->mode() == Mode::kMessage) click(prompt()->coveredRect());
    // A failed ASSERT leaves just this helper; saveAs and the test that called it go on, so later
    // failures may follow from this one.
    ASSERT_EQ(prompt()->mode(), Mode::kHidden);
    click(editor()->programName()->getViewSize());
    ASSERT_TRUE(editor()->menu()->isOpen());
  }
  // "Save as a preset" (the last item), the name typed over the one offered, Return.
  void saveAs(const std::string& name) {
    openMenu();
    // The programs take items 0 to kNumPrograms - 1, then come the user's files, then the save
    // line: with one file saved it is item kNumPrograms + 1. The files are counted on disk, so the
    // menu and the folder must agree.
    const int last = static_cast<int>(userPresetCount()) + kNumPrograms;
    chooseItem(last);
    ASSERT_EQ(prompt()->mode(), Mode::kNaming);
    // Clears the offered name, up to 40 characters of it; what was left would become part of the
    // new name.
    for (int i = 0; i < 40; ++i) plugin->dispatch(effEditKeyDown, 0, VKEY_BACK, nullptr, 0.0f);
    for (const char c : name) plugin->dispatch(effEditKeyDown, c, 0, nullptr, 0.0f);
    plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0.0f);
  }
  size_t userPresetCount() { return presets::presetFilesIn(folder, PresetEdition::kOrbivanePlus).size(); }
  std::vector<float> values() {
    std::vector<float> v;
    for (int i = 0; i < kNumPlusParams; ++i) v.push_back(plugin->getParameter(i));
    return v;
  }
  // Reads through the plug-in's own reader, so a wrong checksum or header fails here too, and
  // gives the values in parameter order.
  std::vector<float> fileValues(const std::string& path) {
    Preset preset;
    std::string reason;
    EXPECT_TRUE(presets::readPresetFile(path, &preset, &reason)) << reason;
    return std::vector<float>(preset.values, preset.values + kNumPlusParams);
  }

  struct Saved {
    const char* name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved;
  ScratchDir scratch;
  std::string folder;
  std::unique_ptr<vsthost::Module> module;
};

TEST_F(UserPresetBar, ASavedPresetIsListedAndLoadsBackBitForBit) {
  // Listing an absent folder makes none.
  click(editor()->programName()->getViewSize());
  plusviews::Menu* menu = editor()->menu();
  ASSERT_TRUE(menu->isOpen());
  EXPECT_EQ(menu->itemCount(), kNumPrograms + 1);
  EXPECT_STREQ(menu->itemText(kNumPrograms), "Save as a preset");
  click(menu->itemRect(0));
  EXPECT_FALSE(std::filesystem::exists(folder));

  settle(*plugin, 0.1f);
  plugin->idleEditor();
  // Read back from the plug-in, so the file is compared with what it holds rather than with what
  // was sent.
  const std::vector<float> kept = values();
  saveAs("My Drift");
  const std::string file = folder + "/My Drift.orbivaneplus";
  ASSERT_TRUE(std::filesystem::exists(file)) << "the folder and the file made on the first save";
  EXPECT_EQ(fileValues(file), kept);
  EXPECT_EQ(prompt()->mode(), Mode::kMessage);
  EXPECT_STREQ(prompt()->text(), "Saved 'My Drift'");
  EXPECT_STREQ(editor()->programName()->getText(), "1  My Drift");
  gui::OffscreenWindow::advanceClock(OrbivanePlusEditor::kSavedShownMs);
  plugin->idleEditor();
  EXPECT_EQ(prompt()->mode(), Mode::kHidden);

  // Every value now differs from the saved one by about 0.2, so the load has to change each
  // parameter; the count of calls below relies on it.
  settle(*plugin, 0.3f);
  plugin->idleEditor();
  click(editor()->programName()->getViewSize());
  ASSERT_EQ(editor()->menu()->itemCount(), kNumPrograms + 2);
  EXPECT_STREQ(editor()->menu()->itemText(kNumPrograms), "My Drift");  // after the programs
  // Drops the calls made so far, leaving those of the load to be counted.
  plugin->clearCalls();
  chooseItem(kNumPrograms);
  EXPECT_EQ(values(), kept);
  // Each value as the host's gesture, one undo step.
  const std::vector<vsthost::HostCall> calls = gestureCalls();
  ASSERT_EQ(calls.size() % 3, 0u);
  ASSERT_FALSE(calls.empty());
  for (size_t i = 0; i < calls.size(); i += 3) {
    EXPECT_EQ(calls[i].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[i + 1].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[i + 1].opt, kept[static_cast<size_t>(calls[i + 1].index)]);
    EXPECT_EQ(calls[i + 2].opcode, audioMasterEndEdit);
  }
  // Begin, automate and end for each parameter, none left out and none sent twice.
  EXPECT_EQ(calls.size(), 3u * kNumPlusParams);
  click(editor()->button(OrbivanePlusEditor::kUndoTag)->getViewSize());
  // One click takes back the whole load. The sum is the one settle() computes, so exact equality
  // holds.
  EXPECT_EQ(plugin->getParameter(kDepth), 0.3f + 0.0123457f * (kDepth % 7));
}

TEST_F(UserPresetBar, DamagedForeignAndNewerFilesAreRefusedAndChangeNothing) {
  settle(*plugin, 0.2f);
  saveAs("Good");
  const std::vector<uint8_t> good = bytesOf(folder + "/Good.orbivaneplus");
  // The cases below touch bytes 12 and 60 and copy the first 100, so the file must be long enough.
  ASSERT_GT(good.size(), kPresetHeaderBytes + 40);
  std::vector<uint8_t> flipped = good, newer = good;
  flipped[60] ^= 0x10;
  // The checksum is left as it was, yet the message expected is the one about the version, not the
  // mismatch.
  newer[12] = 2;
  // A sound file of the other edition: just its suffix claims to be a Plus preset.
  Preset classic = factoryPreset(PresetEdition::kOrbivane, 0);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"a flipped bit", flipped, "'a flipped bit' not loaded: damaged (checksum mismatch)"},
      {"a newer one", newer, "'a newer one' not loaded: written by a newer version of Orbivane"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100), "'cut short' not loaded: damaged"},
      {"classic", encodePreset(classic), "'classic' not loaded: a preset of Orbivane, not of Orbivane Plus"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "'text' not loaded: not an Orbivane preset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(folder + "/" + c.name + ".orbivaneplus", c.bytes);
    // The good file was saved from base 0.2, so a damaged copy that loaded after all would show as
    // a change from 0.4.
    settle(*plugin, 0.4f);
    plugin->idleEditor();
    const std::vector<float> before = values();
    openMenu();
    // Sorted by name: find the case's line.
    const std::vector<std::string> files = presets::presetFilesIn(folder, PresetEdition::kOrbivanePlus);
    int at = -1;
    for (size_t i = 0; i < files.size(); ++i)
      if (files[i] == folder + "/" + c.name + ".orbivaneplus") at = static_cast<int>(i);
    ASSERT_GE(at, 0);
    plugin->clearCalls();
    chooseItem(kNumPrograms + at);
    EXPECT_EQ(values(), before);
    EXPECT_TRUE(plugin->callsOf(audioMasterAutomate).empty());
    EXPECT_EQ(prompt()->mode(), Mode::kMessage);
    // Compares just the start, so the bar may add detail after "damaged".
    EXPECT_EQ(std::string(prompt()->text()).substr(0, std::strlen(c.message)), c.message);
    click(prompt()->buttonRect(0));  // OK
    EXPECT_EQ(prompt()->mode(), Mode::kHidden);
    // Leaves "Good" and the next case's file as the whole list.
    std::filesystem::remove(folder + "/" + c.name + ".orbivaneplus");
  }
}

TEST_F(UserPresetBar, AnExistingPresetIsReplacedOnlyOnceTheUserAgrees) {
  settle(*plugin, 0.1f);
  saveAs("Mine");
  const std::string file = folder + "/Mine.orbivaneplus";
  const std::vector<uint8_t> first = bytesOf(file);
  settle(*plugin, 0.5f);
  const std::vector<float> second = values();
  saveAs("Mine");
  ASSERT_EQ(prompt()->mode(), Mode::kConfirm);
  EXPECT_STREQ(prompt()->text(), "'Mine' exists");
  plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0.0f);  // Return never replaces
  EXPECT_EQ(prompt()->mode(), Mode::kConfirm);
  click(prompt()->buttonRect(1));  // Cancel
  EXPECT_EQ(prompt()->mode(), Mode::kHidden);
  EXPECT_EQ(bytesOf(file), first);
  // Escape leaves the question too; a click elsewhere as well.
  saveAs("Mine");
  plugin->dispatch(effEditKeyDown, 0, VKEY_ESCAPE, nullptr, 0.0f);
  EXPECT_EQ(prompt()->mode(), Mode::kHidden);
  saveAs("Mine");
  click(editor()->controlsOf(kDepth)[0]->getViewSize());
  EXPECT_EQ(prompt()->mode(), Mode::kHidden);
  EXPECT_EQ(bytesOf(file), first);

  // The click on the Depth control may have moved it, so the values are set again to match
  // `second`.
  settle(*plugin, 0.5f);
  saveAs("Mine");
  click(prompt()->buttonRect(0));  // Replace
  EXPECT_STREQ(prompt()->text(), "Saved 'Mine'");
  EXPECT_EQ(fileValues(file), second);
  // The file was replaced, not joined by a second one.
  EXPECT_EQ(userPresetCount(), 1u);
}

TEST_F(UserPresetBar, ANameThatMakesNoFileOrNoFolderIsRefusedInTheBar) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"a/b", "Not saved: a preset name cannot hold / \\ : * ? \" < > |"},
      {"   ", "Not saved: give the preset a name"},
      {"con", "Not saved: 'con' names a device on Windows"},
      {".hidden", "Not saved: a preset name cannot start or end with a dot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    saveAs(c.name);
    EXPECT_EQ(prompt()->mode(), Mode::kMessage);
    EXPECT_STREQ(prompt()->text(), c.message);
    // Return dismisses a message, unlike the question about replacing, which it leaves open.
    plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0.0f);  // dismissed
    EXPECT_EQ(prompt()->mode(), Mode::kHidden);
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
  // Escape while naming saves nothing.
  openMenu();
  // With no user files the save line comes straight after the programs.
  chooseItem(kNumPrograms);
  ASSERT_EQ(prompt()->mode(), Mode::kNaming);
  plugin->dispatch(effEditKeyDown, 0, VKEY_ESCAPE, nullptr, 0.0f);
  EXPECT_EQ(prompt()->mode(), Mode::kHidden);
  EXPECT_FALSE(std::filesystem::exists(folder));

  // Unset after the plug-in was made and opened, so the folder has to be looked up at the save
  // itself. TearDown puts both back.
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  saveAs("Anywhere");
  EXPECT_STREQ(prompt()->text(), "Not saved: no preset folder: neither XDG_DATA_HOME nor HOME is set");
}

}  // namespace

