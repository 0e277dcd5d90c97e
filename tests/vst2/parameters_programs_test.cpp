// Parameters and programs through the descriptor and the dispatcher.
#include <climits>
#include <cmath>
#include <cstring>

#include "plugin_fixture.h"

namespace {

// Exercises the stored state of the 16 programs, with this table as the expected default of each
// parameter. Values and names are written to the current program, so tests select one with
// setProgram before editing it. The closing tests turn to the sample rate, whose effect they judge
// by comparing the audio of two instances fed the same input.
const float kFreshValues[13] = {0.09f, 0.4f, 0.0f, 0.0f, 0.13f, 0.3f, 0.0f, 0.0f, 0.27f, 0.2f, 0.0f, 0.0f, 1.0f};

}  // namespace

TEST_F(PluginTest, FreshInstanceHoldsTheDefaults) {
  EXPECT_EQ(plugin->program(), 0);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(plugin->getParameter(i), kFreshValues[i]) << i;
  EXPECT_EQ(plugin->programName(), "Init 1");
  for (int p = 0; p < 16; ++p) {
    plugin->setProgram(p);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(plugin->getParameter(i), kFreshValues[i]) << p << ":" << i;
  }
}

TEST_F(PluginTest, ValuesAreStoredExactlyAndOutOfRangeIndicesIgnored) {
  // 1.5 and -0.25 lie outside 0..1 and must come back unclamped. The comparison is exact because
  // the literal is already rounded to float.
  const float values[] = {1.5f, -0.25f, 0.123456789f, 0.0f, 1.0f};
  for (float v : values) {
    plugin->setParameter(0, v);
    EXPECT_EQ(plugin->getParameter(0), v);
  }
  for (VstInt32 index : {13, -1, INT_MAX, INT_MIN}) {
    plugin->setParameter(index, 0.77f);
    // An index without a parameter reads as 0, so 0.77 coming back would mean it had been stored
    // somewhere.
    EXPECT_EQ(plugin->getParameter(index), 0.0f) << index;
  }
  // Starts at 1 because parameter 0 was changed above; a stray write into a neighbour would show
  // here.
  for (int i = 1; i < 13; ++i) EXPECT_EQ(plugin->getParameter(i), kFreshValues[i]) << i;
}

TEST_F(PluginTest, ProgramsAreEditedInPlace) {
  // The edit goes straight into program 0, with no separate store step, and survives the switch
  // away and back.
  plugin->setParameter(1, 0.7f);
  plugin->setProgram(1);
  EXPECT_EQ(plugin->getParameter(1), 0.4f);
  plugin->setProgram(0);
  EXPECT_EQ(plugin->getParameter(1), 0.7f);
  plugin->setProgram(1);
  EXPECT_EQ(plugin->getParameter(1), 0.4f);
}

TEST_F(PluginTest, ProgramSwitchRequestsOutOfRangeAreIgnored) {
  // Starting from 3 exposes clamping (to 0 or 15) as well as wrapping (17 to 1).
  plugin->setProgram(3);
  for (VstIntPtr bad : {VstIntPtr(16), VstIntPtr(17), VstIntPtr(-1), VstIntPtr(INT_MAX)}) {
    plugin->dispatch(effSetProgram, 0, bad);
    EXPECT_EQ(plugin->program(), 3) << bad;
  }
}

struct NameCase {
  int program;
  const char* set;  // nullptr: leave the name alone
  const char* expected;
};

TEST_F(PluginTest, ProgramNames) {
  // Only the exact name "Init" gets a number, the program index plus one: 5 shows "Init 6".
  // "Initial", "init" and "Init 2" stay as given. Order matters, since the cases share one plugin:
  // a nullptr row must precede any renaming of its program.
  const NameCase cases[] = {
      {5, nullptr, "Init 6"}, {5, "Wide", "Wide"},       {5, "Init", "Init 6"},     {5, "Initial", "Initial"},
      {5, "Init 2", "Init 2"}, {15, nullptr, "Init 16"}, {2, "init", "init"},       {2, "", ""},
  };
  for (const NameCase& c : cases) {
    plugin->setProgram(c.program);
    if (c.set) plugin->setProgramName(c.set);
    EXPECT_EQ(plugin->programName(), c.expected) << c.program << " " << (c.set ? c.set : "-");
  }
}

TEST_F(PluginTest, IndexedProgramNamesCarryNoNumber) {
  bool ok = false;
  // The indexed query gives the name as stored; the number belongs to programName alone.
  EXPECT_EQ(plugin->programNameIndexed(0, &ok), "Init");
  EXPECT_TRUE(ok);
  EXPECT_EQ(plugin->programNameIndexed(15, &ok), "Init");
  EXPECT_TRUE(ok);
  // setProgramName takes no index, so program 4 has to be current before it can be renamed.
  plugin->setProgram(4);
  plugin->setProgramName("Slow");
  EXPECT_EQ(plugin->programNameIndexed(4, &ok), "Slow");
  for (VstInt32 bad : {16, -1, INT_MAX}) {
    char buffer[32];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, bad, -1, buffer), 0);
    EXPECT_EQ(buffer[0], 'x');
    // Checking the last byte too catches a write that clears or pads the whole buffer.
    EXPECT_EQ(buffer[31], 'x');
  }
}

TEST_F(PluginTest, LongProgramNamesKeepTheirFirst31Characters) {
  const std::string longName(300, 'a');
  plugin->setProgramName(longName);
  EXPECT_EQ(plugin->programName(), std::string(31, 'a'));
  bool ok = false;
  EXPECT_EQ(plugin->programNameIndexed(0, &ok), std::string(31, 'a'));
  // The 300 characters must not spill over into the parameter values.
  EXPECT_EQ(plugin->getParameter(0), 0.09f);
}

TEST_F(PluginTest, SampleRateChangesTouchNoValue) {
  plugin->setProgram(2);
  plugin->setParameter(3, 0.3f);
  plugin->setSampleRate(48000.0f);
  // The combined opcode carries the block size in the value argument and the rate in the float
  // one.
  plugin->dispatch(effSetBlockSizeAndSampleRate, 0, 512, nullptr, 96000.0f);
  EXPECT_EQ(plugin->program(), 2);
  EXPECT_EQ(plugin->getParameter(3), 0.3f);
  EXPECT_EQ(plugin->getParameter(0), 0.09f);
}

// 1 Hz is the lowest rate taken: the LFOs run on it, every output finite.
TEST_F(PluginTest, OneHertzIsTheLowestUsableRate) {
  auto reference = createPlugin();
  ASSERT_TRUE(reference);
  plugin->setSampleRate(1.0f);
  float inL[64], inR[64], outL[64], outR[64], refL[64], refR[64];
  // With a constant input, changes along the output come from the effect and not from the signal.
  for (int i = 0; i < 64; ++i) inL[i] = inR[i] = 0.5f;
  float* in[] = {inL, inR};
  float* out[] = {outL, outR};
  float* ref[] = {refL, refR};
  plugin->processReplacing(in, out, 64);
  reference->processReplacing(in, ref, 64);
  int differing = 0;
  for (int i = 0; i < 64; ++i) {
    ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << i;
    // At 1 Hz a frame lasts a second, so a 0.4591 Hz LFO moves 0.4591 of a cycle per frame; at
    // 44100 Hz it moves about 0.00001.
    differing += outL[i] != refL[i];
  }
  // At most three of the 64 frames may coincide.
  EXPECT_GT(differing, 60);  // at 44100 Hz the LFOs have hardly moved
}

TEST_F(PluginTest, UnusableSampleRatesKeepThePreviousRate) {
  auto reference = createPlugin();
  ASSERT_TRUE(reference);
  // 48000 differs from the starting rate, so falling back to the default instead of the previous
  // rate would show.
  reference->setSampleRate(48000.0f);
  plugin->setSampleRate(48000.0f);
  // Below 1 Hz, down to subnormal rates whose time base overflows to infinity.
  for (float bad : {0.0f, -0.0f, -44100.0f, __builtin_inff(), -__builtin_inff(), __builtin_nanf(""), 1e-40f, 1e-30f,
                    0.5f, 0.99999994f})
    plugin->setSampleRate(bad);
  float inL[64], inR[64], outL[64], outR[64], refL[64], refR[64];
  for (int i = 0; i < 64; ++i) inL[i] = inR[i] = 0.5f;
  float* in[] = {inL, inR};
  float* out[] = {outL, outR};
  float* ref[] = {refL, refR};
  // The LFOs carry on from block to block, so a slight difference in rate has 256 frames in which
  // to build up.
  for (int block = 0; block < 4; ++block) {
    plugin->processReplacing(in, out, 64);
    reference->processReplacing(in, ref, 64);
    for (int i = 0; i < 64; ++i) {
      ASSERT_EQ(outL[i], refL[i]) << block << ":" << i;
      ASSERT_EQ(outR[i], refR[i]) << block << ":" << i;
    }
  }
}
