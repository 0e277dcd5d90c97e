// --preset and --save-preset: a render with a saved preset equals one with
// the --set values it was saved from, for both editions; a save makes the
// user's folder on first use and replaces a file only with --force; a file
// that is damaged, another edition's or missing stops the tool with one line
// and writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "audio_blocks.h"
#include "preset_format.h"
#include "render_support.h"

namespace {

using rendertest::Audio;
using rendertest::Outcome;
using rendertest::ScratchDir;

// XDG_DATA_HOME pointed into a scratch folder for one test.
class UserFolder {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // no longer be valid afterwards.
  explicit UserFolder(const std::string& data) {
    const char* v = std::getenv("XDG_DATA_HOME");
    had_ = v != nullptr;
    if (v) old_ = v;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
  }
  // Restores the environment for later tests in the same process. A variable that was unset is
  // removed again rather than left empty, as the two are different states.
  ~UserFolder() { had_ ? setenv("XDG_DATA_HOME", old_.c_str(), 1) : unsetenv("XDG_DATA_HOME"); }

 private:
  // Tells an unset variable from one set to an empty string; old_ has meaning only when this is
  // true.
  bool had_;
  std::string old_;
};

// A file that cannot be opened reads as an empty string, so callers that rely on the bytes check
// for that themselves.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares bit patterns rather than float values, so 0.0 and -0.0 count as different and identical
// NaNs as equal. A failed ASSERT leaves only this helper; the calling test goes on.
void expectSameBits(const Audio& a, const Audio& b) {
  ASSERT_EQ(a.left.size(), b.left.size());
  for (size_t i = 0; i < a.left.size(); ++i) {
    ASSERT_EQ(bitcast::bits(a.left[i]), bitcast::bits(b.left[i])) << "left, frame " << i;
    ASSERT_EQ(bitcast::bits(a.right[i]), bitcast::bits(b.right[i])) << "right, frame " << i;
  }
}

struct Edition {
  const char* module;
  std::vector<std::string> settings;  // --set pairs, not the defaults
  // Ending of the preset files the tool saves for this edition; both editions save into the same
  // folder.
  const char* suffix;
};

// Saves a preset from program 2 plus settings, then renders the same input three ways: with those
// settings, with the preset by name and with the preset by path. All three have to agree bit for
// bit.
TEST(RenderPresets, APresetRendersAsTheSettingsItWasSavedFrom) {
  const Edition kEditions[] = {
      {"orbivane",
       {"--set", "Frequency 1=0.5", "--set", "LFO 2=0.33333334", "--set", "Phase 3=0.25", "--set", "Dry/Wet=0.7"},
       ".orbivane"},
      {"orbivane-plus",
       {"--set", "Sync 1=0.5652174", "--set", "Depth=0.5", "--set", "Pan Law=0", "--set", "Input=1", "--set",
        "LFO 3=1"},
       ".orbivaneplus"},
  };
  for (const Edition& e : kEditions) {
    SCOPED_TRACE(e.module);
    ScratchDir dir;
    // Declared after the scratch folder, so the environment is restored before that folder goes
    // away.
    UserFolder folder(dir / "data");
    rendertest::writeAudio(dir / "in.wav", rendertest::tones(2, 44100, 30000));
    const std::string module = vsthost::modulePathBeside(e.module);

    // No input or output file is named here: saving a preset works without rendering anything.
    std::vector<std::string> save = {"--plugin", module, "--program", "2"};
    save.insert(save.end(), e.settings.begin(), e.settings.end());
    save.insert(save.end(), {"--save-preset", "Mine"});
    const Outcome saved = rendertest::runRender(save);
    ASSERT_EQ(saved.status, 0) << saved.err;
    // The / binds tighter than +, so the suffix is appended to the finished path and gives
    // Mine.orbivane or Mine.orbivaneplus.
    const std::string file = dir / "data/orbivane/presets/Mine" + e.suffix;
    EXPECT_EQ(saved.out, "wrote preset '" + file + "'\n");
    Preset preset;
    const std::string bytes = contents(file);
    // Decoding with the preset library directly shows that the file is valid in itself, not merely
    // readable by the tool that wrote it.
    ASSERT_EQ(decodePreset(bytes.data(), bytes.size(), &preset), PresetError::kNone);
    EXPECT_STREQ(preset.name, "Mine");

    // The reference render needs the same program and settings as the save above; a difference in
    // either would make the comparison fail for the wrong reason.
    std::vector<std::string> bySettings = {"--plugin", module, "--program", "2"};
    bySettings.insert(bySettings.end(), e.settings.begin(), e.settings.end());
    bySettings.insert(bySettings.end(), {dir / "in.wav", dir / "set.wav"});
    ASSERT_EQ(rendertest::runRender(bySettings).status, 0);
    // From another program: the preset holds every value.
    const Outcome byPreset =
        rendertest::runRender({"--plugin", module, "--program", "5", "--preset", "Mine", dir / "in.wav", dir / "preset.wav"});
    ASSERT_EQ(byPreset.status, 0) << byPreset.err;
    const Outcome byPath =
        rendertest::runRender({"--plugin", module, "--preset", file, dir / "in.wav", dir / "path.wav"});
    ASSERT_EQ(byPath.status, 0) << byPath.err;
    const Audio expected = rendertest::readAudio(dir / "set.wav");
    expectSameBits(rendertest::readAudio(dir / "preset.wav"), expected);
    expectSameBits(rendertest::readAudio(dir / "path.wav"), expected);
    // Without the preset the sound differs, so the comparison means something.
    ASSERT_EQ(rendertest::runRender({"--plugin", module, "--program", "5", dir / "in.wav", dir / "plain.wav"}).status, 0);
    EXPECT_NE(contents(dir / "plain.wav"), contents(dir / "set.wav"));
  }
}

// Three saves under one name: the first creates the folders and the file, the second is refused
// and the third replaces the file.
TEST(RenderPresets, ASaveReplacesAFileOnlyWithForce) {
  ScratchDir dir;
  UserFolder folder(dir / "data");
  const std::string file = dir / "data/orbivane/presets/Keep.orbivane";
  ASSERT_EQ(rendertest::runRender({"--set", "Dry/Wet=0.25", "--save-preset", "Keep", "-q"}).status, 0);
  const std::string first = contents(file);
  // Without this, a file that was never written would read as empty both times and the unchanged
  // check below would still pass.
  ASSERT_FALSE(first.empty());

  const Outcome refused = rendertest::runRender({"--set", "Dry/Wet=0.5", "--save-preset", "Keep"});
  EXPECT_EQ(refused.status, render::kUsageExit);
  EXPECT_EQ(refused.err, "orbivane-render: preset '" + file + "' exists; --force replaces it\n");
  // A refusal has to leave the earlier preset byte for byte as it was, not just return an error.
  EXPECT_EQ(contents(file), first);

  const Outcome forced = rendertest::runRender({"--set", "Dry/Wet=0.5", "--save-preset", "Keep", "--force", "-q"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, "");
  // The two saves differ in Dry/Wet, 0.25 against 0.5, so a real replacement has to change the
  // bytes.
  EXPECT_NE(contents(file), first);
  // The full listing, folders included, also shows that replacing the file leaves no temporary or
  // backup file behind.
  EXPECT_EQ(dir.contents(), (std::set<std::string>{"data", "data/orbivane", "data/orbivane/presets",
                                                   "data/orbivane/presets/Keep.orbivane"}));
}

TEST(RenderPresets, BadPresetsStopTheToolAndWriteNothing) {
  ScratchDir dir;
  UserFolder folder(dir / "data");
  // The input is valid, so the preset is what stops the tool in the cases below.
  rendertest::writeAudio(dir / "in.wav", rendertest::tones(2, 44100, 2000));
  std::string damaged = [] {
    const std::vector<uint8_t> b = encodePreset(factoryPreset(PresetEdition::kOrbivane, 0));
    return std::string(b.begin(), b.end());
  }();
  // Flips a single bit and keeps the length, so the damage shows up as a checksum mismatch rather
  // than a short file.
  damaged[50] ^= 4;
  // The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
  // tool runs.
  std::ofstream(dir / "damaged.orbivane", std::ios::binary) << damaged;
  const std::vector<uint8_t> plus = encodePreset(factoryPreset(PresetEdition::kOrbivanePlus, 3));
  // An Orbivane Plus preset under the other edition's suffix: the name passes, so the edition has
  // to be found in the contents.
  std::ofstream(dir / "plus.orbivane", std::ios::binary) << std::string(plus.begin(), plus.end());
  std::ofstream(dir / "text.orbivane") << "not a preset\n";
  const std::string plusModule = vsthost::modulePathBeside("orbivane-plus");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  };
  // {dir} stands for the scratch folder and is filled in by expand in both arguments and messages.
  // The a.orbivane of the suffix case is never created, so its message shows that the name is
  // judged before the file is opened.
  const Case kCases[] = {
      {"damaged", {"--preset", "{dir}/damaged.orbivane"},
       "cannot read preset '{dir}/damaged.orbivane': damaged (checksum mismatch)"},
      {"another edition's", {"--preset", "{dir}/plus.orbivane"},
       "preset '{dir}/plus.orbivane' is one of Orbivane Plus, not of Orbivane"},
      {"no preset", {"--preset", "{dir}/text.orbivane"}, "cannot read preset '{dir}/text.orbivane': not an Orbivane preset"},
      {"missing", {"--preset", "Nothing"},
       "cannot read preset '{dir}/data/orbivane/presets/Nothing.orbivane': No such file or directory"},
      {"the other edition's suffix", {"--plugin", plusModule, "--preset", "{dir}/a.orbivane"},
       "preset '{dir}/a.orbivane' is named as one of Orbivane; Orbivane Plus's end in .orbivaneplus"},
      {"saving into a missing folder", {"--save-preset", "{dir}/nowhere/a.orbivane"},
       "cannot write preset '{dir}/nowhere/a.orbivane': No such file or directory"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(rendertest::expand(a, dir.path()));
    // Every case also asks for a render, the failing save included, so an out.wav would appear if
    // the tool carried on after the error.
    args.insert(args.end(), {dir / "in.wav", dir / "out.wav"});
    const Outcome outcome = rendertest::runRender(args);
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.err, "orbivane-render: " + rendertest::expand(c.message, dir.path()) + "\n");
    // The folder is shared by all cases, so a stray file from one also fails those after it. The
    // absent data folder shows that looking up a missing preset does not create the user's folder.
    EXPECT_EQ(dir.contents(), (std::set<std::string>{"in.wav", "damaged.orbivane", "plus.orbivane", "text.orbivane"}));
  }
}

}  // namespace
