// A rendered file holds exactly what the plug-in gives for the input when a
// host drives it directly: same frames, the input's sample rate, mono fed to
// both inputs, any block size; and it comes in the format asked for.
#include <fstream>
#include <iterator>
#include <map>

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
    {"format named in capitals", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {"--format", "WAV24"}, "out.WAV",
     SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2.0f / 8388608},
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

std::string fileBytes(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

uint32_t little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// The chunks of a RIFF file by their ids, each chunk's body.
std::map<std::string, std::string> riffChunks(const std::string& file) {
  std::map<std::string, std::string> chunks;
  for (size_t at = 12; at + 8 <= file.size();) {
    const uint32_t size = little32(file, at + 4);
    chunks[file.substr(at, 4)] = file.substr(at + 8, size);
    at += 8 + size + (size & 1);
  }
  return chunks;
}

// A float WAV as other readers expect it: IEEE float with an 18-byte fmt
// chunk (cbSize 0) and a fact chunk; the samples' bytes as libsndfile writes them.
TEST(RenderFloatWav, CanonicalHeaderAndTheSamplesBits) {
  ScratchDir dir;
  Audio input = rendertest::tones(2, 48000, 3001);
  input.left[7] = 3.5f;  // beyond full scale: kept
  input.right[9] = -0.0f;
  input.left[11] = 1e-40f;  // subnormal
  rendertest::writeAudio(dir / "in.wav", input);
  const rendertest::Outcome outcome = rendertest::runRender({"--set", "Dry/Wet=0", dir / "in.wav", dir / "out.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;

  const std::string file = fileBytes(dir / "out.wav");
  ASSERT_GT(file.size(), 12u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(file.substr(8, 4), "WAVE");
  EXPECT_EQ(little32(file, 4), file.size() - 8);
  const std::map<std::string, std::string> chunks = riffChunks(file);
  EXPECT_EQ(file.substr(12, 4), "fmt ");
  const std::string fmt = chunks.at("fmt ");
  // tag 3, 2 channels, 48000 Hz, 384000 bytes a second, 8 bytes a frame, 32 bits, cbSize 0
  EXPECT_EQ(fmt, std::string("\x03\0\x02\0\x80\xbb\0\0\0\xdc\x05\0\x08\0\x20\0\0\0", 18));
  ASSERT_EQ(chunks.count("fact"), 1u);
  ASSERT_EQ(chunks.at("fact").size(), 4u);
  EXPECT_EQ(little32(chunks.at("fact"), 0), 3001u);
  ASSERT_EQ(chunks.count("data"), 1u);
  // Dry/Wet 0 passes the input: its bytes, as libsndfile wrote them into the input.
  EXPECT_TRUE(chunks.at("data") == riffChunks(fileBytes(dir / "in.wav")).at("data"));
  EXPECT_EQ(chunks.at("data").size(), 3001u * 8);

  const Audio read = rendertest::readAudio(dir / "out.wav");
  EXPECT_EQ(read.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(read.left.size(), 3001u);
#ifdef SOX
  const std::string command = "'" SOX "' '" + (dir / "out.wav") + "' -n stat 2>'" + (dir / "sox.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string said = fileBytes(dir / "sox.txt");
  EXPECT_EQ(said.find("WARN wav"), std::string::npos) << said;  // of the header; the 3.5 is clipped for its statistics
  EXPECT_NE(said.find("Samples read:              6002"), std::string::npos) << said;
#endif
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
