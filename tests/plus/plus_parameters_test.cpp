// The Plus parameter table: the rows after the classic ones, the note divisions as their
// names say, the choice rule, and the texts of the Plus-only parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "plus_parameters.h"

namespace {

// Beats (quarter notes) read from a division's name alone: "1/N" is 4/N beats,
// "K bars" 4K, " D" adds half, " T" takes two thirds.
double beatsFromName(const std::string& name) {
  double beats;
  if (name.find("bars") != std::string::npos) {
    // atoi stops at the first character that is not a digit, so "8 bars" reads as 8 and gives 32
    // beats.
    beats = 4.0 * std::atoi(name.c_str());
  } else {
    // Reading starts after the slash and stops at the space: "1/4 D" gives 4 / 4 = 1 beat here,
    // and the suffix below makes it 1.5.
    beats = 4.0 / std::atoi(name.c_str() + name.find('/') + 1);
  }
  // The size test comes first because size() - 2 would wrap round on a shorter name and compare
  // would throw.
  if (name.size() > 2 && name.compare(name.size() - 2, 2, " D") == 0) beats *= 1.5;
  if (name.size() > 2 && name.compare(name.size() - 2, 2, " T") == 0) beats *= 2.0 / 3.0;
  return beats;
}

}  // namespace

TEST(PlusParameters, PlusRows) {
  struct Row {
    int index;
    const char* name;
    const char* label;
    float defaultValue;
    int choices;
    const char* defaultText;
  };
  // Defaults are normalised and compared exactly. A choice count of 0 marks a continuous value:
  // 0.04 of 500 ms is 20.0, and 5/9 gives 0.1 + 0.9 * 5/9 = 0.60 ms. With 4 choices, 2/3 is
  // position 2 of 0 to 3.
  const Row rows[] = {
      {13, "Sync 1", "", 0.0f, 24, "Free"},  {14, "Sync 2", "", 0.0f, 24, "Free"},
      {15, "Sync 3", "", 0.0f, 24, "Free"},  {16, "Depth", "%", 1.0f, 0, "100.0"},
      {17, "Pan Law", "", 2.0f / 3.0f, 4, "Constant Power -3 dB"},
      {18, "Input", "", 0.0f, 2, "Stereo"},  {19, "Smoothing", "ms", 0.04f, 0, "20.0"},
      {20, "Bass Mono", "Hz", 0.0f, 0, "Off"}, {21, "Bass Mono Mode", "", 0.0f, 2, "Keep"},
      {22, "Pan Mode", "", 0.0f, 3, "Amplitude"}, {23, "Max Delay", "ms", 5.0f / 9.0f, 0, "0.60"},
      {24, "Transient Hold", "ms", 0.0f, 0, "0.0"},
  };
  EXPECT_EQ(kNumPlusParams, 25);
  EXPECT_EQ(kFirstPlusParams, 20);
  // A repeated name would leave the set smaller than the table.
  std::set<std::string> names;
  for (const PlusParameterInfo& info : kPlusParameters) names.insert(info.name);
  EXPECT_EQ(names.size(), 25u);
  for (const Row& r : rows) {
    const PlusParameterInfo& info = kPlusParameters[r.index];
    EXPECT_STREQ(info.name, r.name);
    EXPECT_STREQ(info.label, r.label);
    EXPECT_EQ(info.defaultValue, r.defaultValue) << r.name;
    EXPECT_EQ(info.choiceCount, r.choices) << r.name;
    // Starts empty, so a call that writes nothing fails the comparison below.
    char text[kPlusTextSize] = "";
    plusParameterText(r.index, r.defaultValue, text);
    EXPECT_STREQ(text, r.defaultText);
  }
}

TEST(PlusParameters, NoteDivisionsRunFromOneSixtyFourthToEightBarsByLength) {
  EXPECT_STREQ(kNoteDivisions[0].name, "1/64");
  EXPECT_STREQ(kNoteDivisions[kNumNoteDivisions - 1].name, "8 bars");
  std::set<std::string> names;
  for (int i = 0; i < kNumNoteDivisions; ++i) {
    const NoteDivision& d = kNoteDivisions[i];
    names.insert(d.name);
    // The tolerance scales with the length and allows only a few rounding errors of a double,
    // enough for thirds reached by different arithmetic.
    EXPECT_NEAR(d.beats, beatsFromName(d.name), 1e-15 * d.beats) << d.name;
    if (i > 0) {
      // Strictly longer than the one before, so two divisions of equal length would fail too.
      EXPECT_GT(d.beats, kNoteDivisions[i - 1].beats) << d.name;
    }
    // Choice 0 is "Free", which shifts each division up by one.
    EXPECT_STREQ(plusChoiceName(kSync2, i + 1), d.name);
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kNumNoteDivisions));
  for (const char* must : {"1/8", "1/8 D", "1/8 T", "1/4 D", "1/16 T", "1/1", "2 bars", "4 bars"})
    EXPECT_EQ(names.count(must), 1u) << must;
}

TEST(PlusParameters, ChoiceRuleIsRoundingToTheNearestPosition) {
  struct Case {
    float value;
    int count;
    int choice;
  };
  // The value times count - 1 is rounded, halves upwards: with 4 choices the first boundary is
  // 1/6, where 3 * 1/6 = 0.5, and 0.5 gives 1.5 and so choice 2. Values out of range, infinities
  // included, go to the nearer end, and NaN gives 0.
  const Case cases[] = {
      {0.0f, 4, 0},       {1.0f / 6.0f - 1e-6f, 4, 0}, {1.0f / 6.0f + 1e-6f, 4, 1}, {0.5f, 4, 2},
      {1.0f, 4, 3},       {0.24f, 2, 0},                {0.5f, 2, 1},                {-3.0f, 4, 0},
      {7.0f, 4, 3},       {NAN, 24, 0},                 {INFINITY, 24, 23},          {-INFINITY, 24, 0},
      {12.0f / 23, 24, 12}, {1e30f, 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(choiceFromValue(c.value, c.count), c.choice) << c.value << " of " << c.count;
  // Each choice must survive the trip to a normalised value and back, even where c / 23 is not
  // exact in a float.
  for (int count : {2, 4, 24})
    for (int c = 0; c < count; ++c) EXPECT_EQ(choiceFromValue(valueFromChoice(c, count), count), c);
  EXPECT_EQ(valueFromChoice(2, 4), kPlusParameters[kPanLaw].defaultValue);
}

TEST(PlusParameters, Texts) {
  struct Case {
    int index;
    float value;
    const char* text;
  };
  // Sync value 10/23 is choice 10. Smoothing 0.00025 is 0.125 ms and reads "0.1". Bass Mono 0.0999
  // is 39.96 Hz, which would round to 40.0 but must read "Off", since the stage starts at 0.1.
  const Case cases[] = {
      {kSync1, 0.0f, "Free"},         {kSync1, 1.0f, "8 bars"},
      {kSync3, 10.0f / 23, "1/8"},    {kSync3, 12.0f / 23, "1/8 D"},
      {kPanLaw, 0.0f, "Linear +6 dB"}, {kPanLaw, 1.0f / 3, "Balance 0 dB"},
      {kPanLaw, 1.0f, "Constant Power 0 dB"}, {kInput, 1.0f, "Mono Sum"},
      {kDepth, 0.0f, "0.0"},          {kDepth, 0.5f, "50.0"},
      {kDepth, 0.1234f, "12.3"},      {kDepth, 0.1236f, "12.4"},
      {kDepth, 1.5f, "100.0"},        {kDepth, -1.0f, "0.0"},
      {kSmoothing, 1.0f, "500.0"},    {kSmoothing, 0.0f, "0.0"},
      {kSmoothing, 0.00025f, "0.1"},   {kSmoothing, NAN, "0.0"},
      {kBassMono, 0.0999f, "Off"},    {kBassMono, 0.1f, "40.0"},
      {kBassMono, 0.3f, "120.0"},     {kBassMono, 1.0f, "400.0"},
      {kBassMonoMode, 1.0f, "Sum"},   {kPanMode, 0.5f, "Delay"},
      {kPanMode, 1.0f, "Both"},       {kMaxDelay, 0.0f, "0.10"},
      {kMaxDelay, 1.0f, "1.00"},      {kTransientHold, 1.0f, "50.0"},
  };
  for (const Case& c : cases) {
    char text[kPlusTextSize] = "";
    plusParameterText(c.index, c.value, text);
    EXPECT_STREQ(text, c.text) << c.index << " " << c.value;
  }
  // Two of the classic parameters and the two indices just outside the table: for these the
  // function must leave the buffer as it was.
  for (int index : {0, 12, 25, -1}) {
    char text[kPlusTextSize] = "keep";
    plusParameterText(index, 0.5f, text);
    EXPECT_STREQ(text, "keep") << index;
  }
  // A continuous parameter has no choice names, and the four pan laws end at choice 3, so both
  // calls return null.
  EXPECT_EQ(plusChoiceName(kDepth, 0), nullptr);
  EXPECT_EQ(plusChoiceName(kPanLaw, 4), nullptr);
  EXPECT_EQ(kPlusParameters[kWaveform2].choiceCount, 4);
  EXPECT_STREQ(plusChoiceName(kWaveform2, 3), "Exponential");
}

// Numbers in 8 characters, the last digit rounded: against the C library's
// correctly rounded "%.*f" at the same number of digits (values chosen off the
// exact ties, which it would round to even).
TEST(PlusParameters, RoundedNumbersInEightCharacters) {
  // Includes values that carry when rounded, such as 359.99997, which becomes 360.0000, one too
  // small to show, which reads 0.000000, and negatives, whose sign uses up one of the eight
  // characters.
  const float values[] = {0.35f, 0.6587f, 0.4591f, 1.3573f, 0.1f, 0.0f, 1.0f, 0.999999f, 9.9999996f, 99.99999f,
                          180.0f, 359.99997f, 45.0f, 5.0f, 0.01f, 0.123456789f, -0.25f, -1.2400001f, 1234567.4f,
                          9999999.0f, 0.0000004f};
  for (float v : values) {
    char text[16] = {};
    ASSERT_TRUE(writeRoundedNumber(v, text)) << v;
    EXPECT_EQ(std::strlen(text), 8u) << text;
    std::string expected;
    // Tries the most decimals first and keeps the first text that fits: 0.6587 needs 9 characters
    // at seven decimals and 8 at six, giving 0.658700. "%.0f" prints no point, so seven characters
    // are wanted there and the point is added: 1234567.4 becomes "1234567.".
    for (int digits = 7; digits >= 0 && expected.empty(); --digits) {
      char c[64];
      std::snprintf(c, sizeof c, "%.*f", digits, static_cast<double>(v));
      if (std::strlen(c) == (digits == 0 ? 7u : 8u)) expected = digits == 0 ? std::string(c) + "." : c;
    }
    EXPECT_EQ(text, expected) << v;
  }
  // One buffer serves all the refused values, so it also shows that a refusal writes nothing. 1e8
  // and -1e7 each need nine characters before any point.
  char text[16] = "untouched";
  for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e8f, -1e7f})
    EXPECT_FALSE(writeRoundedNumber(v, text)) << v;
  EXPECT_STREQ(text, "untouched");
}
