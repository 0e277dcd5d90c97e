// Orbivane Plus as a host first meets it, through the built module: its
// identity, its twenty parameters' texts, and its sixteen factory programs,
// each checked for what it sets and, where every LFO is synced, for the period
// the note values give at 120 BPM.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plus_fixture.h"

// Checks the built plugin through the calls a host makes: the fields of its effect struct, its
// answers to dispatcher opcodes, and the texts, programs and chunks it hands back. Expected values
// are written out in tables, so a change to a name, a default or a factory program has to be made
// here too. Cases that must not inherit an earlier setting take their own instance from
// freshPlugin. The program test goes furthest: after reading the displays it renders a constant
// input and compares the output with itself one period later.
TEST_F(PlusTest, Identity) {
  const AEffect* e = plugin->effect();
  EXPECT_EQ(e->uniqueID, 0x4F726250);  // 'O' 'r' 'b' 'P'
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->numPrograms, 16);
  EXPECT_EQ(e->numParams, 25);
  EXPECT_EQ(e->initialDelay, 0);  // delay panning delays only the far side
  EXPECT_EQ(e->flags, 1 | 16 | 32);  // has editor, can replacing, programs are chunks
  EXPECT_EQ(plugin->effectName(), "Orbivane Plus");
  EXPECT_EQ(plugin->productString(), "Orbivane Plus");
  EXPECT_EQ(plugin->vendorString(), "harvelt");
  EXPECT_EQ(plugin->vendorVersion(), 1000);
  EXPECT_EQ(plugin->dispatch(effGetPlugCategory), 1);
  // Arrays rather than literals, because a string literal does not convert to the non-const
  // pointer that dispatch takes.
  char receive[] = "receiveVstTimeInfo", other[] = "sendVstEvents";
  EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, receive), 1);
  EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, other), 0);
}

// A host's UI scale picks the nearest editor size, which the bank chunk keeps
// (bytes 22 and 23); another vendor's call is not ours.
TEST_F(PlusTest, HostScalePicksTheEditorSize) {
  const VstInt32 scaleIndex = 0x50726553;   // 'PreS'
  const VstIntPtr scaleValue = 0x41654373;  // 'AeCs'
  struct Case {
    float factor;
    VstIntPtr answer;
    int percent;
  };
  // The sizes are 100, 150 and 200 percent. A factor of 1.3 is 0.2 from 1.5 but 0.3 from 1.0, so
  // it gives 150, and 3.0 stops at the largest size. Zero and negative factors are refused with
  // answer 0 and leave the size at 100.
  const Case cases[] = {{1.5f, 1, 150}, {2.0f, 1, 200}, {1.0f, 1, 100}, {1.3f, 1, 150}, {3.0f, 1, 200},
                        {1.1f, 1, 100}, {0.0f, 0, 100}, {-2.0f, 0, 100}};
  for (const Case& c : cases) {
    // A new instance for each factor, so that a refused one shows the default size and not the one
    // the previous case picked.
    auto p = freshPlugin();
    EXPECT_EQ(p->dispatch(effVendorSpecific, scaleIndex, scaleValue, nullptr, c.factor), c.answer) << c.factor;
    void* data = nullptr;
    ASSERT_GT(p->dispatch(effGetChunk, 0, 0, &data), 23);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The size is stored low byte first: 150 is 0x96 then 0x00. All three sizes fit in the low
    // byte, so the high byte has to be zero.
    EXPECT_EQ(bytes[22] | bytes[23] << 8, c.percent) << c.factor;
  }
  // The value and factor are valid here and only the index differs, so the index alone must be
  // enough to turn the call down.
  EXPECT_EQ(plugin->dispatch(effVendorSpecific, 1, scaleValue, nullptr, 1.5f), 0);
}

TEST_F(PlusTest, ParameterTextsOfAFreshInstance) {
  struct Row {
    int index;
    const char* name;
    const char* label;
    const char* display;
  };
  // These are the short texts given to hosts: index 17 reads "CP -3 dB", while plusParameterText
  // spells the same default out as "Constant Power -3 dB".
  const Row rows[] = {
      {0, "Frequency 1", "Hz", "0.459100"}, {1, "Amplitude 1", "", "0.400000"}, {2, "LFO 1", "", "Sine"},
      {3, "Phase 1", "Deg", "0.000000"},    {4, "Frequency 2", "Hz", "0.658700"}, {8, "Frequency 3", "Hz", "1.357300"},
      {11, "Phase 3", "Deg", "0.000000"},   {12, "Dry/Wet", "", "1.000000"},     {13, "Sync 1", "", "Free"},
      {14, "Sync 2", "", "Free"},           {15, "Sync 3", "", "Free"},          {16, "Depth", "%", "100.0"},
      {17, "Pan Law", "", "CP -3 dB"},      {18, "Input", "", "Stereo"},
      {19, "Smoothing", "ms", "20.0"},      {20, "Bass Mono", "Hz", "Off"},      {21, "Bass Mono Mode", "", "Keep"},
      {22, "Pan Mode", "", "Amp"},          {23, "Max Delay", "ms", "0.60"},     {24, "Transient Hold", "ms", "0.0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(plugin->paramName(r.index), r.name);
    EXPECT_EQ(plugin->paramLabel(r.index), r.label) << r.name;
    EXPECT_EQ(plugin->paramDisplay(r.index), r.display) << r.name;
  }
  // One past the last parameter and one before the first. The three text calls share one buffer,
  // so a write by any of them shows, and a set followed by a get must still read 0.
  for (VstInt32 index : {25, -1}) {
    char text[32] = "untouched";
    plugin->dispatch(effGetParamName, index, 0, text);
    plugin->dispatch(effGetParamDisplay, index, 0, text);
    plugin->dispatch(effGetParamLabel, index, 0, text);
    EXPECT_STREQ(text, "untouched") << index;
    plugin->setParameter(index, 0.5f);
    EXPECT_EQ(plugin->getParameter(index), 0.0f);
  }
}

TEST_F(PlusTest, FactoryPrograms) {
  struct Program {
    const char* name;
    std::vector<std::pair<int, const char*>> texts;
    // Zero marks a program whose rendering check is skipped.
    double periodBeats;  // every LFO synced: the output repeats after this many beats
  };
  // With two synced rates the period is the shortest time that holds whole cycles of both. "Three
  // Against Two" runs 1/4 (1 beat) against 1/4 T (2/3 beat), so it repeats after 2 beats, which is
  // two cycles of one and three of the other.
  const Program programs[16] = {
      {"Three Orbits", {{13, "Free"}, {17, "CP -3 dB"}, {16, "100.0"}}, 0},
      {"Slow Drift", {{0, "0.050000"}, {16, "70.0"}, {19, "250.0"}}, 0},
      {"Tempo Swing", {{13, "1/2"}, {1, "1.000000"}}, 2},
      {"Bar Sweep", {{13, "1/1"}, {2, "Triangle"}}, 4},
      {"Dotted Ping-Pong", {{13, "1/4 D"}, {2, "Rect"}, {17, "CP 0 dB"}, {18, "Mono Sum"}}, 1.5},
      {"Triplet Bounce", {{13, "1/4 T"}, {2, "Triangle"}, {16, "80.0"}}, 2.0 / 3},
      {"Tremolo Sweep", {{0, "5.000000"}, {17, "Lin +6dB"}}, 0},
      {"Sixteenth Flutter", {{13, "1/16"}, {16, "35.0"}}, 0.25},
      {"Mono Orbit", {{0, "0.250000"}, {18, "Mono Sum"}}, 0},
      {"Gentle Balance", {{17, "Bal 0 dB"}, {7, "45.00000"}}, 0},
      {"Two Bar Breath", {{13, "2 bars"}, {2, "Expo"}}, 8},
      {"Three Against Two", {{13, "1/4"}, {14, "1/4 T"}}, 2},
      {"Eight Bar Journey", {{13, "8 bars"}, {14, "4 bars"}, {19, "100.0"}}, 32},
      {"Half Wet Motion", {{12, "0.500000"}, {4, "1.500000"}}, 0},
      {"Exponential Flick", {{2, "Expo"}, {0, "0.800000"}}, 0},
      {"Eighth Hop", {{13, "1/8"}, {14, "2 bars"}, {18, "Mono Sum"}}, 8},
  };
  // Each name is compared with the plugin's before it goes in, so 16 entries at the end mean that
  // no two programs share a name.
  std::set<std::string> names;
  for (int p = 0; p < 16; ++p) {
    const Program& expected = programs[p];
    bool ok = false;
    EXPECT_EQ(plugin->programNameIndexed(p, &ok), expected.name);
    plugin->setProgram(p);
    EXPECT_EQ(plugin->programName(), expected.name);
    names.insert(expected.name);
    for (const auto& t : expected.texts) EXPECT_EQ(plugin->paramDisplay(t.first), t.second) << expected.name;
    // Hosts take normalised values only: a synced LFO's unused rate too.
    for (int i = 0; i < kNumPlusParams; ++i) {
      // A NaN fails both comparisons, so it is caught as well.
      const float v = plugin->getParameter(i);
      EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << expected.name << ", parameter " << i << ": " << v;
    }
    if (expected.periodBeats == 0) continue;
    // Rendering on a separate instance keeps its audio state free of the programs already selected
    // on the shared one.
    auto p2 = freshPlugin();
    p2->setProgram(p);
    p2->timeline().playing = true;
    // Whole frames at 120 BPM (22050 a beat): a sixteenth's period repeats every two.
    double beats = expected.periodBeats;
    while (std::fabs(beats * 22050.0 - std::floor(beats * 22050.0 + 0.5)) > 1e-6) beats += expected.periodBeats;
    // "Sixteenth Flutter" has 0.25 * 22050 = 5512.5 frames, so the loop doubles it to 0.5 beats
    // and 11025 frames. Adding 0.5 before the floor keeps a product just below a whole number,
    // possible with 2.0 / 3, from losing a frame.
    const int64_t period = static_cast<int64_t>(std::floor(beats * 22050.0 + 0.5));
    // The input is constant, so any movement in the output comes from the plugin.
    const float dc[2] = {0.5f, 0.5f};
    // The length is exactly what the comparison reads: the last n is period + 4409, and n + period
    // is then the final frame. The first 4410 frames, 0.1 s, are not compared.
    const plus::Render r = plus::render(*p2, 2 * period + 4410, 512, dc);
    // Half of the period in the table, not of the lengthened one: for a sixteenth 0.25 * 11025 =
    // 2756.25, so 2756 frames.
    const size_t halfPeriod = static_cast<size_t>(std::floor(expected.periodBeats * 11025.0 + 0.5));
    double repeat = 0.0, half = 0.0;
    for (int64_t i = 4410; i < period + 4410; ++i) {
      const size_t n = static_cast<size_t>(i);
      repeat = std::max(repeat, std::fabs(static_cast<double>(r.right[n + period]) - r.right[n]));
      half = std::max(half, std::fabs(static_cast<double>(r.right[n + halfPeriod]) - r.right[n]));
    }
    EXPECT_LT(repeat, 1e-6) << expected.name;
    // Silence or a fixed pan would pass the repeat check, so the output must also differ clearly
    // half a period on.
    EXPECT_GT(half, 0.05) << expected.name << " moves within its period";
  }
  EXPECT_EQ(names.size(), 16u);
}

// Every VST 2 text within the lengths the smallest host buffers hold: value
// texts and labels 8 characters, program names 23, the effect's name 31.
TEST_F(PlusTest, EveryVst2TextFitsTheSmallestHostBuffers) {
  // Steps across the range, values just inside its ends, and input no host should send: negative,
  // above 1, huge, NaN and infinite. Only the length of the text is checked, whatever value the
  // plugin settles on.
  const float values[] = {0.0f, 1e-7f, 0.1f, 0.25f, 1.0f / 3, 0.35f, 0.5f, 2.0f / 3, 0.75f, 0.9f, 0.9999999f, 1.0f,
                          -0.25f, 1.5f, -7.0f, 1e9f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (int i = 0; i < kNumPlusParams; ++i) {
    EXPECT_LE(plugin->paramLabel(i).size(), 8u) << i;
    for (float v : values) {
      plugin->setParameter(i, v);
      EXPECT_LE(plugin->paramDisplay(i).size(), 8u) << i << " at " << v << ": " << plugin->paramDisplay(i);
    }
  }
  // Larger than the limit and zeroed, so a name that is somewhat too long is measured instead of
  // overrunning the buffer.
  char name[64] = {};
  plugin->dispatch(effGetEffectName, 0, 0, name);
  EXPECT_LE(std::strlen(name), 31u);
  // The name has 31 characters and must come back cut to its first 23, ending in "ch".
  plugin->setProgramName("A name of thirty-one characters");
  EXPECT_EQ(plugin->programName(), "A name of thirty-one ch");
  bool ok = false;
  for (int p = 0; p < 16; ++p) EXPECT_LE(plugin->programNameIndexed(p, &ok).size(), 23u) << p;
}
