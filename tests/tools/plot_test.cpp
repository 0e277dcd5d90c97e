// --plot draws the pan position and the two channel gains that the plug-in
// applied over the render, as measured on probe instances fed 1.0; merged
// columns keep every extreme, and the picture is a labelled SVG.
#include <fstream>
#include <iterator>

#include "render_support.h"

namespace {

using rendertest::Audio;
using rendertest::RenderTest;
using rendertest::ScratchDir;

// Indices and values have to match the --set names given to the tool in the test below, since the
// two renders are compared frame by frame.
void configureLfo1(vsthost::Plugin& p, float dryWet) {
  p.setParameter(1, 1.0f);    // Amplitude 1
  p.setParameter(3, 0.25f);   // Phase 1: m starts at 1/3
  p.setParameter(12, dryWet);  // Dry/Wet
}

// Compares the plot recorded during a render with gains measured apart from it: constant 1.0 goes
// through the plug-in directly, so each output sample is itself the channel's gain.
TEST_F(RenderTest, PlotFollowsTheGainsOfTheRender) {
  ScratchDir dir;
  rendertest::writeAudio(dir / "in.wav", rendertest::tones(2, 44100, 1000));
  std::ostringstream out, err;
  const render::RenderResult result = render::execute(
      render::parseArguments({"--set", "Amplitude 1=1", "--set", "Phase 1=0.25", "--set", "Dry/Wet=0.5", "--plot",
                              dir / "plot.svg", dir / "in.wav", dir / "out.wav"}),
      out, err, false);

  Audio ones;
  ones.channels = 2;
  ones.rate = 44100;
  ones.left.assign(1000, 1.0f);
  ones.right.assign(1000, 1.0f);
  const Audio gains = direct(ones, 512, [](vsthost::Plugin& p) { configureLfo1(p, 0.5f); });
  // Fully wet, the gains are 1 - m and 1 + m, so half their difference gives back the pan
  // position: at m = 1/3, (4/3 - 2/3) / 2 = 1/3.
  const Audio wet = direct(ones, 512, [](vsthost::Plugin& p) { configureLfo1(p, 1.0f); });

  // With one frame per column nothing is merged, so each column can be checked against a single
  // sample and its min equals its max.
  ASSERT_EQ(result.plot.framesPerColumn(), 1);
  ASSERT_EQ(result.plot.columns().size(), 1000u);
  EXPECT_NEAR(result.plot.columns()[0].pan.min, 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(result.plot.columns()[0].left.min, 1.0f - 0.5f / 3.0f, 1e-6f);
  for (size_t i = 0; i < 1000; ++i) {
    const render::PlotRecorder::Column& c = result.plot.columns()[i];
    ASSERT_EQ(c.pan.min, (wet.right[i] - wet.left[i]) * 0.5f) << i;
    ASSERT_EQ(c.left.min, gains.left[i]) << i;
    ASSERT_EQ(c.right.min, gains.right[i]) << i;
    ASSERT_EQ(c.pan.max, c.pan.min);
  }
}

TEST(RenderPlot, MergedColumnsKeepTheirExtremes) {
  render::PlotRecorder recorder(8);
  // Left rises and right falls, so a column's extremes are its first and last frames. The lone pan
  // spike at frame 37 would be lost or flattened if merging averaged or skipped frames.
  for (int i = 0; i < 100; ++i)
    recorder.add(i == 37 ? 5.0f : 0.0f, static_cast<float>(i), static_cast<float>(-i));
  EXPECT_EQ(recorder.frames(), 100);
  ASSERT_EQ(recorder.framesPerColumn(), 16);  // the least power of two that fits 100 frames in 8 columns
  ASSERT_EQ(recorder.columns().size(), 7u);
  for (int k = 0; k < 7; ++k) {
    const render::PlotRecorder::Column& c = recorder.columns()[static_cast<size_t>(k)];
    // The last column is only partly filled: for k = 6 it covers frames 96 to 99, not 96 to 111.
    const float first = 16.0f * k, last = std::min(16.0f * k + 15.0f, 99.0f);
    EXPECT_EQ(c.left.min, first);
    EXPECT_EQ(c.left.max, last);
    EXPECT_EQ(c.right.min, -last);
    EXPECT_EQ(c.right.max, -first);
    // Frame 37 falls in column 2, which covers frames 32 to 47.
    EXPECT_EQ(c.pan.max, k == 2 ? 5.0f : 0.0f);
  }
}

TEST(RenderPlot, SvgIsLabelled) {
  ScratchDir dir;
  rendertest::writeAudio(dir / "in.wav", rendertest::tones(1, 48000, 48000 * 2));
  const rendertest::Outcome outcome =
      rendertest::runRender({"--plot", dir / "plot.svg", "--set", "Frequency 1=0.5", dir / "in.wav", dir / "out.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::ifstream file(dir / "plot.svg");
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // The angle brackets tie a match to the whole text of an element, so >2< is not satisfied by the
  // 2.00 s in the title.
  for (const char* text : {"Orbivane: pan position and channel gains", "in.wav, 48000 Hz, 2.00 s, program 1",
                           "Frequency 1=0.5", "time (s)", ">pan position<", ">left gain<", ">right gain<", ">1.5<",
                           ">2<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  size_t polylines = 0;
  // Stepping one past each match keeps find from returning the same polyline forever.
  for (size_t at = 0; (at = svg.find("<polyline", at)) != std::string::npos; ++at) ++polylines;
  EXPECT_EQ(polylines, 3u);
  // The comma limits the search to number pairs, so words that happen to contain these letters do
  // not count.
  for (const char* broken : {"nan,", ",nan", "inf,", ",inf"}) EXPECT_EQ(svg.find(broken), std::string::npos);
}

}  // namespace
