// What a host shows for each parameter: names, value texts and units, asked
// through the dispatcher.
#include <climits>
#include <cstring>

#include "plugin_fixture.h"

namespace {

// Compares names, units and value texts with fixed tables, then covers the cases where no text may
// be written. A display request carries only an index, so the tests store a value with
// setParameter first and the text follows the current program. Buffers filled with 'x' beforehand
// reveal stray writes.
struct NameLabel {
  int index;
  const char* name;
  const char* label;
};

// Indices run in groups of four: 7 is 4 * 1 + 3, the fourth entry of the second group.
const NameLabel kNamesAndLabels[] = {
    {0, "Frequency 1", "Hz"}, {1, "Amplitude 1", ""}, {2, "LFO 1", ""},  {3, "Phase 1", "Deg"},
    {4, "Frequency 2", "Hz"}, {5, "Amplitude 2", ""}, {6, "LFO 2", ""},  {7, "Phase 2", "Deg"},
    {8, "Frequency 3", "Hz"}, {9, "Amplitude 3", ""}, {10, "LFO 3", ""}, {11, "Phase 3", "Deg"},
    {12, "Dry/Wet", ""},
};

struct DisplayCase {
  int index;
  float value;
  const char* text;
};

// Numbers are cut to eight characters, sign and point included, not rounded. Frequency fits 0.01 +
// 4.99 * value: 0.09 gives 0.4591. Phase is value * 360. The waveform is value * 3 rounded to the
// nearest of 0 to 3: 0.1666 gives 0.4998 and Sine, 0.1667 gives 0.5001 and Rectangle.
const DisplayCase kDisplays[] = {
    {0, 0.09f, "0.459100"},     {4, 0.13f, "0.658699"},      {8, 0.27f, "1.357300"},
    {0, 0.0f, "0.009999"},      {0, 0.5f, "2.505000"},       {0, 1.0f, "5.000000"},
    {1, 0.4f, "0.400000"},      {5, 1.0f, "1.000000"},       {12, 0.4f, "0.400000"},
    {12, 1.0f, "1.000000"},     {3, 0.0f, "0.000000"},       {7, 0.25f, "90.00000"},
    {11, 0.5f, "180.0000"},     {3, 1.0f, "360.0000"},       {2, 0.0f, "Sine"},
    {6, 1.0f / 3.0f, "Rectangle"}, {10, 2.0f / 3.0f, "Triangle"}, {2, 1.0f, "Exponential"},
    {2, 0.5f, "Triangle"},      {2, 0.1666f, "Sine"},        {2, 0.1667f, "Rectangle"},
    {6, 0.4999f, "Rectangle"},  {6, 0.8333f, "Triangle"},    {6, 0.8334f, "Exponential"},
    {12, -0.25f, "-0.25000"},   {1, 1.5f, "1.500000"},       {3, -1.0f, "-360.000"},
};

}  // namespace

TEST_F(PluginTest, NamesAndLabels) {
  for (const NameLabel& c : kNamesAndLabels) {
    EXPECT_EQ(plugin->paramName(c.index), c.name) << c.index;
    EXPECT_EQ(plugin->paramLabel(c.index), c.label) << c.index;
  }
}

TEST_F(PluginTest, ValueTexts) {
  for (const DisplayCase& c : kDisplays) {
    plugin->setParameter(c.index, c.value);
    EXPECT_EQ(plugin->paramDisplay(c.index), c.text) << c.index << " at " << c.value;
  }
}

TEST_F(PluginTest, ValueTextFollowsTheCurrentProgram) {
  plugin->setProgram(2);
  plugin->setParameter(7, 0.5f);
  plugin->setProgram(0);
  // Program 0 still has its default phase of 0; the 0.5 went to program 2 alone.
  EXPECT_EQ(plugin->paramDisplay(7), "0.000000");
  plugin->setProgram(2);
  EXPECT_EQ(plugin->paramDisplay(7), "180.0000");
}

TEST_F(PluginTest, OutOfRangeIndicesLeaveTheBufferUntouched) {
  for (VstInt32 index : {13, -1, INT_MAX}) {
    for (int opcode : {int(effGetParamName), int(effGetParamDisplay), int(effGetParamLabel)}) {
      char buffer[16];
      std::memset(buffer, 'x', sizeof(buffer));
      EXPECT_EQ(plugin->dispatch(opcode, index, 0, buffer), 0);
      // The explicit length matters: an untouched buffer holds no terminator.
      EXPECT_EQ(std::string(buffer, sizeof(buffer)), std::string(16, 'x')) << opcode << " " << index;
    }
  }
}

TEST_F(PluginTest, WaveformValuesFarOutsideTheSelectorWriteNoText) {
  // 1.1667 * 3 is 3.5001, which rounds to 4, one past the last waveform.
  for (float value : {-0.5f, -3.0f, 1.1667f, 5.0f, __builtin_nanf(""), __builtin_inff()}) {
    plugin->setParameter(2, value);
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    plugin->dispatch(effGetParamDisplay, 2, 0, buffer);
    // Even an empty text would replace the first character with a terminator.
    EXPECT_EQ(buffer[0], 'x') << value;
  }
}
