// --set reaches the plug-in's parameter by its shown name or its index, after
// --program has switched; --list shows names, value texts, labels and
// programs as a host's generic editor does, once those are applied.
#include "render_support.h"

namespace {

using rendertest::Audio;
using rendertest::RenderTest;
using rendertest::ScratchDir;

// Renders in.wav with the given options and reads the result back, so that tests can compare it
// sample for sample with a render made through the host library or with the input itself. The
// caller must have written in.wav to the directory first; out.wav is the same path on each call. A
// bad status is recorded without stopping, and the file is read all the same. The --list tests run
// the tool directly and search its text instead.
Audio renderWith(const ScratchDir& dir, std::vector<std::string> options) {
  options.push_back(dir / "in.wav");
  options.push_back(dir / "out.wav");
  const rendertest::Outcome outcome = rendertest::runRender(options);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  return rendertest::readAudio(dir / "out.wav");
}

TEST_F(RenderTest, SettingByNameOrIndex) {
  ScratchDir dir;
  const Audio input = rendertest::tones(2, 44100, 4000);
  rendertest::writeAudio(dir / "in.wav", input);
  const Audio expected = direct(input, 512, [](vsthost::Plugin& p) {
    p.setParameter(1, 0.9f);  // Amplitude 1
    p.setParameter(3, 0.25f);  // Phase 1
  });
  ASSERT_NE(expected.left, direct(input, 512).left);

  const std::vector<std::vector<std::string>> spellings = {
      {"--set", "Amplitude 1=0.9", "--set", "Phase 1=0.25"},
      {"--set", "1=0.9", "--set=3=0.25"},
      {"--set", "amplitude 1=0.9", "--set", "PHASE 1=0.25"},
      {"--set", "Amplitude 1=0.2", "--set", "Phase 1=0.25", "--set", "Amplitude 1=0.9"},  // the last one counts
      {"--program", "8", "--set", "Amplitude 1=0.9", "--set", "Phase 1=0.25"},
      {"--set", "Amplitude 1=90 %", "--set", "Phase 1=90 deg"},  // in their units: the same values
      {"--set", "Amplitude 1= 90%", "--set", "Phase 1=90\xc2\xb0"},
  };
  for (const auto& options : spellings) {
    SCOPED_TRACE(::testing::PrintToString(options));
    const Audio output = renderWith(dir, options);
    EXPECT_EQ(output.left, expected.left);
    EXPECT_EQ(output.right, expected.right);
  }
}

TEST_F(RenderTest, SettingsComeAfterTheProgramSwitch) {
  // A switch replays the program's stored values: a setting sent before it would be lost.
  ScratchDir dir;
  const Audio input = rendertest::tones(2, 44100, 3000);
  rendertest::writeAudio(dir / "in.wav", input);
  const Audio output = renderWith(dir, {"--set", "Dry/Wet=0", "--program", "4"});
  EXPECT_EQ(output.left, input.left);
  EXPECT_EQ(output.right, input.right);
}

TEST(RenderList, ShowsParametersAndProgramsAsSet) {
  ScratchDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const rendertest::Outcome fresh = rendertest::runRender({"--list"});
  const rendertest::Outcome changed =
      rendertest::runRender({"--list", "--program", "6", "--set", "Frequency 1=0.5", "--set", "Phase 2=0.25"});
  std::filesystem::current_path(previous);

  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(fresh.err, "");
  EXPECT_TRUE(dir.contents().empty()) << "--list alone renders nothing";
  for (const char* text : {"Frequency 1", "0.459100 Hz", "0.000000 Deg", "Dry/Wet", "LFO 3", "Sine",
                           "    1  Init 1  (current)", "   16  Init 16", "program 1 \"Init 1\"",
                           "0.01 to 5 Hz", "Sine, Rectangle, Triangle, Exponential", "0 to 360 deg"})
    EXPECT_NE(fresh.out.find(text), std::string::npos) << text << " in\n" << fresh.out;

  ASSERT_EQ(changed.status, 0) << changed.err;
  for (const char* text : {"2.505000", "90.00000", "    6  Init 6  (current)", "Init 1\n", "program 6 \"Init 6\""})
    EXPECT_NE(changed.out.find(text), std::string::npos) << text << " in\n" << changed.out;
  EXPECT_EQ(changed.out.find("0.459100"), std::string::npos);
}

TEST(RenderList, BesideARender) {
  ScratchDir dir;
  rendertest::writeAudio(dir / "in.wav", rendertest::tones(2, 44100, 100));
  const rendertest::Outcome outcome =
      rendertest::runRender({"--list", "--set", "Dry/Wet=0.25", dir / "in.wav", dir / "out.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("Dry/Wet      0.250000  0.250000"), std::string::npos) << outcome.out;
  EXPECT_EQ(rendertest::readAudio(dir / "out.wav").left.size(), 100u);
}

// A value in its unit or a choice's name, as each edition's own texts have
// them: --list shows the normalised value it stands for (the expected ones
// worked out by hand from the ranges) and the plug-in's own text for it.
TEST(RenderList, ValuesInTheirUnitsOrByName) {
  const struct {
    const char* plugin;  // empty: the classic
    const char* setting;
    const char* row;     // within the row of --list
  } cases[] = {
      {"", "Frequency 1=2.5 Hz", "Frequency 1  0.498998  2.500000 Hz"},  // 2.49 / 4.99
      {"", "Frequency 2=5hz", "Frequency 2  1.000000  5.000000 Hz"},
      {"", "Phase 1=90 deg", "Phase 1      0.250000  90.00000 Deg"},
      {"", "Phase 2=270\xc2\xb0", "Phase 2      0.750000  270.0000 Deg"},
      {"", "Amplitude 3=40 %", "Amplitude 3  0.400000  0.400000"},
      {"", "LFO 1=Triangle", "LFO 1        0.666667  Triangle"},
      {"", "LFO 2=exponential", "LFO 2        1.000000  Exponential"},
      {"orbivane-plus.so", "Sync 1=1/8 T", "Sync 1          0.347826  1/8 T"},  // choice 8 of 0 .. 23
      {"orbivane-plus.so", "Sync 2=8 bars", "Sync 2          1.000000  8 bars"},
      {"orbivane-plus.so", "Input=Mono Sum", "Input           1.000000  Mono Sum"},
      // The VST 2 form's own texts are its short ones; both are taken.
      {"orbivane-plus.so", "Pan Law=Constant Power -3 dB", "Pan Law         0.666667  CP -3 dB"},
      {"orbivane-plus.so", "Pan Law=linear +6 db", "Pan Law         0.000000  Lin +6dB"},
      {"orbivane-plus.so", "Pan Law=CP 0 dB", "Pan Law         1.000000  CP 0 dB"},
      {"orbivane-plus.so", "LFO 2=Expo", "LFO 2           1.000000  Expo"},
      {"orbivane-plus.so", "Smoothing=20 ms", "Smoothing       0.040000  20.0 ms"},
      {"orbivane-plus.so", "Depth=40%", "Depth           0.400000  40.0 %"},
      {"orbivane-plus.so", "Amplitude 1=0.4", "Amplitude 1     0.400000"},  // a bare number is normalised
      {"orbivane-plus.so", "Bass Mono=120 Hz", "Bass Mono       0.300000  120.0 Hz"},
      {"orbivane-plus.so", "Bass Mono Mode=sum", "Bass Mono Mode  1.000000  Sum"},
      {"orbivane-plus.so", "Pan Mode=Both", "Pan Mode        1.000000  Both"},
      {"orbivane-plus.so", "Pan Mode=Amplitude", "Pan Mode        0.000000  Amp"},
      {"orbivane-plus.so", "Max Delay=0.55 ms", "Max Delay       0.500000  0.55 ms"},
      {"orbivane-plus.so", "Transient Hold=25 ms", "Transient Hold  0.500000  25.0 ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    std::vector<std::string> args = {"--list", "--set", c.setting};
    if (*c.plugin) args.insert(args.begin(), {"--plugin", c.plugin});
    const rendertest::Outcome outcome = rendertest::runRender(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(c.row), std::string::npos) << outcome.out;
  }
}

}  // namespace
