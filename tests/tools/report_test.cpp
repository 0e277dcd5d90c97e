// What orbivane-render says once a render succeeds: one line naming the file
// written, its length, rate and format (and the plot), nothing with -q; and a
// warning when the input holds fewer frames than its header announces.
#include <filesystem>

#include "render_support.h"

namespace {

using rendertest::ScratchDir;
using rendertest::expand;

struct ReportCase {
  const char* what;
  int rate, frames;  // of the input; Hz
  std::vector<std::string> options;
  const char* output;
  const char* line;  // expected on stdout, {dir} for the scratch directory
};

const ReportCase kReports[] = {
    {"float WAV", 44100, 3000, {}, "out.wav", "wrote {dir}/out.wav (3000 frames, 0.07 s at 44100 Hz, 32-bit float WAV)\n"},
    {"16-bit WAV at 48 kHz", 48000, 4800, {"--format", "wav16"}, "out.wav",
     "wrote {dir}/out.wav (4800 frames, 0.10 s at 48000 Hz, 16-bit WAV)\n"},
    {"FLAC by its suffix, with a plot", 22050, 44100, {"--plot", "{dir}/pan.svg"}, "out.flac",
     "wrote {dir}/out.flac (44100 frames, 2.00 s at 22050 Hz, 24-bit FLAC) and {dir}/pan.svg\n"},
    {"-q", 44100, 3000, {"-q"}, "out.aif", ""},
    {"--quiet with a plot", 44100, 3000, {"--quiet", "--plot={dir}/pan.svg"}, "out.wav", ""},
};

TEST(RenderReport, OneLineAboutWhatWasWritten) {
  for (const ReportCase& c : kReports) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    rendertest::writeAudio(dir / "in.wav", rendertest::tones(2, c.rate, c.frames));
    std::vector<std::string> args;
    for (const std::string& option : c.options) args.push_back(expand(option, dir.path()));
    args.push_back(dir / "in.wav");
    args.push_back(dir / c.output);
    const rendertest::Outcome outcome = rendertest::runRender(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, expand(c.line, dir.path()));
    EXPECT_TRUE(std::filesystem::exists(dir / c.output));
  }
}

struct CutCase {
  const char* what;
  int format;
  size_t bytesPerFrame;
};

TEST(RenderReport, InputCutShortIsRenderedWithAWarning) {
  const CutCase cases[] = {
      {"float WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8},
      {"24-bit AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 6},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string cut = dir / "cut";
    rendertest::writeAudio(cut, rendertest::tones(2, 44100, 1000), c.format);
    // 600 of the 1000 frames go; the header still announces 1000.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 600 * c.bytesPerFrame);
    const rendertest::Outcome outcome = rendertest::runRender({cut, dir / "out.wav"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err,
              "orbivane-render: warning: input '" + cut + "' ends early: 400 of the 1000 frames its header announces were read\n");
    EXPECT_EQ(outcome.out, "wrote " + (dir / "out.wav") + " (400 frames, 0.01 s at 44100 Hz, 32-bit float WAV)\n");
    EXPECT_EQ(rendertest::readAudio(dir / "out.wav").left.size(), 400u);
  }
}

}  // namespace
