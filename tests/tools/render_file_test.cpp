// A rendered file holds exactly what the plug-in gives for the input when a
// host drives it directly: same frames, the input's sample rate, mono fed to
// both inputs, any block size; and it comes in the format asked for.
#include "render_support.h"

namespace {

using rendertest::Audio;
using rendertest::RenderTest;
using rendertest::ScratchDir;

void expectSame(const Audio& actual, const Audio& expected) {
  ASSERT_EQ(actual.channels, 2);
  EXPECT_EQ(actual.rate, expected.rate);
  ASSERT_EQ(actual.left.size(), expected.left.size());
  ASSERT_EQ(actual.right.size(), expected.right.size());
  for (size_t i = 0; i < expected.left.size(); ++i) {
    ASSERT_EQ(actual.left[i], expected.left[i]) << "left, frame " << i;
    ASSERT_EQ(actual.right[i], expected.right[i]) << "right, frame " << i;
  }
}

struct FileCase {
  const char* what;
  int channels, rate, frames;  // of the input; rate in Hz
  std::vector<std::string> options;
  int block;          // frames, for the direct render
  bool passesInput;  // dry/wet 0: the output is the input itself
};

const FileCase kCases[] = {
    {"stereo, defaults, last block shorter", 2, 44100, 5000, {}, 512, false},
    {"dry/wet 0 passes the input bit for bit", 2, 44100, 5000, {"--set", "Dry/Wet=0"}, 512, true},
    {"mono feeds both inputs", 1, 44100, 3000, {}, 512, false},
    {"mono with dry/wet 0 on both outputs", 1, 44100, 3000, {"--set", "Dry/Wet=0"}, 512, true},
    {"48 kHz reaches the plug-in and the file", 2, 48000, 5000, {}, 512, false},
    {"one frame per call", 2, 22050, 700, {"--block-size", "1"}, 1, false},
    {"odd block size", 2, 44100, 5000, {"--block-size=77"}, 77, false},
    {"empty input", 2, 44100, 0, {}, 512, false},
};

TEST_F(RenderTest, OutputIsThePluginsOwnRender) {
  for (const FileCase& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const Audio input = rendertest::tones(c.channels, c.rate, c.frames);
    rendertest::writeAudio(dir / "in.wav", input);
    std::vector<std::string> args = c.options;
    args.push_back(dir / "in.wav");
    args.push_back(dir / "out.wav");
    const rendertest::Outcome outcome = rendertest::runRender(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const Audio output = rendertest::readAudio(dir / "out.wav");
    EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    if (c.passesInput) {
      Audio expected = input;
      if (c.channels == 1) expected.right = input.left;
      expected.channels = 2;
      expectSame(output, expected);
    } else {
      expectSame(output, direct(input, c.block));
    }
  }
}

TEST_F(RenderTest, RateChangesTheSound) {
  // Guards the case above: the same samples at another rate pan differently.
  Audio at44 = rendertest::tones(2, 44100, 5000), at48 = at44;
  at48.rate = 48000;
  EXPECT_NE(direct(at44, 512).left, direct(at48, 512).left);
}

struct FormatCase {
  const char* what;
  int inputFormat;
  std::vector<std::string> options;
  const char* output;
  int expectedFormat;
  float tolerance;  // two steps of the output's quantisation: libsndfile scales by 2^(n-1) - 1 out, 2^(n-1) in
};

const FormatCase kFormats[] = {
    {"FLAC in", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {}, "out.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
    {"AIFF in", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, {}, "out.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
    {"16-bit WAV in and out", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {"--format", "wav16"}, "out.wav",
     SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0f / 32768},
    {"24-bit WAV out", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {"--format", "wav24"}, "out.wav",
     SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2.0f / 8388608},
    {"FLAC out", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {"--format", "flac"}, "out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
     2.0f / 8388608},
    {"AIFF out", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {"--format", "aiff"}, "out.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24,
     2.0f / 8388608},
    {"FLAC by the output's name", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}, "out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
     2.0f / 8388608},
    {"float WAV asked for, no suffix", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {"--format", "wav32f"}, "out",
     SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
    {"AIFF by the output's short name, any case", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}, "out.AIF",
     SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2.0f / 8388608},
};

TEST_F(RenderTest, FormatsInAndOut) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    rendertest::writeAudio(dir / "in", rendertest::tones(2, 44100, 3000), c.inputFormat);
    // What the plug-in was given: the input as libsndfile decodes it.
    const Audio decoded = rendertest::readAudio(dir / "in");
    std::vector<std::string> args = c.options;
    args.push_back(dir / "in");
    args.push_back(dir / c.output);
    const rendertest::Outcome outcome = rendertest::runRender(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Audio output = rendertest::readAudio(dir / c.output);
    EXPECT_EQ(output.format, c.expectedFormat);
    const Audio expected = direct(decoded, 512);
    ASSERT_EQ(output.left.size(), expected.left.size());
    for (size_t i = 0; i < expected.left.size(); ++i) {
      ASSERT_NEAR(output.left[i], expected.left[i], c.tolerance) << i;
      ASSERT_NEAR(output.right[i], expected.right[i], c.tolerance) << i;
    }
  }
}

TEST(RenderClipping, IntegerOutputClipsAndSaysSo) {
  // Full pan doubles a channel: 0.9 becomes 1.8, beyond what 16 bits hold.
  ScratchDir dir;
  Audio loud;
  loud.channels = 2;
  loud.rate = 44100;
  loud.left.assign(1000, 0.9f);
  loud.right.assign(1000, -0.9f);
  rendertest::writeAudio(dir / "in.wav", loud);
  const rendertest::Outcome outcome =
      rendertest::runRender({"--format", "wav16", "--set", "Amplitude 1=1", "--set", "Phase 1=0.25", "--set",
                             "Amplitude 2=0", "--set", "Amplitude 3=0", dir / "in.wav", dir / "out.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("warning: "), std::string::npos);
  EXPECT_NE(outcome.err.find("clipped in '" + (dir / "out.wav") + "'"), std::string::npos) << outcome.err;
  const Audio output = rendertest::readAudio(dir / "out.wav");
  // m = 1/3 at the start: the right channel gets 4/3 of -0.9, held at full scale rather than wrapped.
  EXPECT_LE(output.right[0], -0.999f);
  EXPECT_NEAR(output.left[0], 0.9f * 2.0f / 3.0f, 1e-4f);
}

}  // namespace
