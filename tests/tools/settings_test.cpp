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
  // Makes sure the two settings are audible; otherwise a tool that ignored --set would match as
  // well.
  ASSERT_NE(expected.left, direct(input, 512).left);

  // Each row must end with parameter 1 at 0.9 and parameter 3 at 0.25, whatever the spelling. The
  // row with program 7 also needs that program's other values to sound like a fresh instance.
  const std::vector<std::vector<std::string>> spellings = {
      {"--set", "Amplitude 1=0.9", "--set", "Phase 1=0.25"},
      {"--set", "1=0.9", "--set=3=0.25"},
      {"--set", "amplitude 1=0.9", "--set", "PHASE 1=0.25"},
      {"--set", "Amplitude 1=0.2", "--set", "Phase 1=0.25", "--set", "Amplitude 1=0.9"},  // the last one counts
      {"--program", "7", "--set", "Amplitude 1=0.9", "--set", "Phase 1=0.25"},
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
  // --set stands before --program on purpose. At Dry/Wet 0 the output equals the input exactly, so
  // equality shows that the setting outlived the switch.
  const Audio output = renderWith(dir, {"--set", "Dry/Wet=0", "--program", "3"});
  EXPECT_EQ(output.left, input.left);
  EXPECT_EQ(output.right, input.right);
}

TEST(RenderList, ShowsParametersAndProgramsAsSet) {
  ScratchDir dir;
  const auto previous = std::filesystem::current_path();
  // A file written under a relative name would land in the scratch directory, where the contents
  // check below finds it.
  std::filesystem::current_path(dir.path());
  const rendertest::Outcome fresh = rendertest::runRender({"--list"});
  const rendertest::Outcome changed =
      rendertest::runRender({"--list", "--program", "5", "--set", "Frequency 1=0.5", "--set", "Phase 2=0.25"});
  // Restored before the first ASSERT, which returns at once on failure and would leave later tests
  // in the scratch directory.
  std::filesystem::current_path(previous);

  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(fresh.err, "");
  EXPECT_TRUE(dir.contents().empty()) << "--list alone renders nothing";
  for (const char* text : {"Frequency 1", "0.459100", "Hz", "Deg", "Dry/Wet", "LFO 3", "Sine", "Init 1  (current)",
                           "Init 16"})
    EXPECT_NE(fresh.out.find(text), std::string::npos) << text << " in\n" << fresh.out;

  ASSERT_EQ(changed.status, 0) << changed.err;
  // Phase 0.25 of 360 degrees reads 90.00000. --program counts from 0 and the list from 1, so
  // program 5 is "Init 6". The newline after "Init 1" shows that the current mark has moved away,
  // and keeps "Init 16" from matching.
  for (const char* text : {"2.505000", "90.00000", "Init 6  (current)", "Init 1\n", "program 5 \"Init 6\""})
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

}  // namespace
