// What the Plus editor draws: a window of the chosen size, the shape picture
// of each LFO following its selector and its phase, and the read-outs' texts.
#include <cmath>

#include "plus_editor_fixture.h"

namespace {

using pluseditortest::PlusEditorTest;

constexpr double kQuarterPi = 0.78539816339744830962;

class Pictures : public PlusEditorTest {
 protected:
  // The row of the brightest pixel in column x of r (the curve's stroke).
  int brightestRow(const CRect& r, int x) {
    const std::vector<uint32_t> pixels = picture();
    const int width = frame()->getViewSize().width();
    int best = -1, bestLevel = -1;
    for (int y = r.top; y < r.bottom; ++y) {
      const int level = static_cast<int>(pixels[y * width + x] & 0xff);  // blue: 255 only on the white stroke
      if (level > bestLevel) bestLevel = level, best = y;
    }
    return best;
  }
  std::string readOut(int index) {
    char text[kReadOutTextSize];
    static_cast<plusviews::ReadOut*>(controlOf(index, 1))->text(text);
    return text;
  }
};

TEST_F(Pictures, OpensAtEachSizeTheHostIsTold) {
  const struct {
    int percent, width, height;
  } sizes[] = {{100, 760, 420}, {150, 1140, 630}, {200, 1520, 840}};
  for (const auto& s : sizes) {
    effect()->setEditorScale(s.percent);
    ERect* rect = nullptr;
    plugin->dispatch(effEditGetRect, 0, 0, &rect);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->right - rect->left, s.width);
    EXPECT_EQ(rect->bottom - rect->top, s.height);
    open();
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, s.width, s.height));
    EXPECT_EQ(editor()->builtScale(), s.percent);
    plugin->closeEditor();
  }
}

TEST_F(Pictures, ShapePictureFollowsTheSelectorAndThePhase) {
  // Where the stroke crosses an eighth of a cycle in (45 degrees on): the sine
  // stands at sin(pi/4) of its reach, the rectangle at its top, the triangle
  // at half, the exponential at (e^(3 sin(pi/4)) - 1) / (e^3 - 1).
  const struct {
    float waveform, phase;
    double height;  // of the reach above the centre, at an eighth of the cycle
  } cases[] = {
      {0.0f, 0.0f, std::sin(kQuarterPi)},
      {1.0f / 3, 0.0f, 1.0},
      {2.0f / 3, 0.0f, 0.5},
      {1.0f, 0.0f, std::expm1(3 * std::sin(kQuarterPi)) / std::expm1(3.0)},
      {0.0f, 0.25f, std::sin(3 * kQuarterPi)},  // 90 degrees on: a cosine
      {2.0f / 3, 0.5f, -0.5},
  };
  for (const int percent : {100, 200}) {
    effect()->setEditorScale(percent);
    open();
    const CRect r = editor()->shapePicture(1)->getViewSize();
    const int margin = std::max(2, 3 * percent / 100);
    const double left = r.left + margin, right = r.right - margin;
    const double middle = r.top + r.height() / 2 + 0.5, reach = r.height() / 2.0 - margin;
    for (const auto& c : cases) {
      plugin->setParameter(kWaveform2, c.waveform);
      plugin->setParameter(kPhase2, c.phase);
      plugin->idleEditor();
      const int x = static_cast<int>(left + (right - left) / 8);
      const double expected = middle - reach * c.height;
      EXPECT_NEAR(brightestRow(r, x) + 0.5, expected, 1.5 * percent / 100)
          << "waveform " << c.waveform << " phase " << c.phase << " at " << percent << " %";
    }
    plugin->closeEditor();
  }
}

TEST_F(Pictures, ReadOutsShowTheEffectsValuesAndFollowTheHost) {
  open();
  EXPECT_EQ(readOut(kFrequency1), "0.46 Hz");
  EXPECT_EQ(readOut(kAmplitude2), "30 %");
  EXPECT_EQ(readOut(kSmoothing), "20 ms");
  plugin->clearCalls();
  plugin->setParameter(kSync1, static_cast<float>(8 / 23.0));
  plugin->setParameter(kPhase3, 0.25f);
  plugin->idleEditor();
  EXPECT_EQ(readOut(kSync1), "1/8 T");
  EXPECT_EQ(readOut(kFrequency1), "1/8 T");  // synced: the rate shows the note value
  EXPECT_EQ(readOut(kPhase3), "90\xb0");
  EXPECT_EQ(controlOf(kPhase3)->getValue(), 0.25f);
  EXPECT_TRUE(gestureCalls().empty());  // a host's change never goes back to it
}

TEST_F(Pictures, ProgramNameFollowsTheProgram) {
  open();
  const plusviews::ProgramName* label = editor()->programName();
  ASSERT_TRUE(label);
  EXPECT_STREQ(label->getText(), "1  Program 1");
  plugin->setProgram(4);
  plugin->setProgramName("Slow Drift");
  plugin->idleEditor();
  EXPECT_STREQ(label->getText(), "5  Slow Drift");
}

}  // namespace
