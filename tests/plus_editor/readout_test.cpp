// The Plus read-outs: each parameter's value in its unit, rounded to the
// nearest shown digit with halves away from zero, and a typed text read back
// into the parameter's value (with or without the unit, either decimal mark),
// refusing texts that mean nothing.
#include <gtest/gtest.h>

#include <string>

#include "plus_readouts.h"

namespace {

std::string shown(ReadOutKind kind, float value, float sync = 0.0f) {
  char text[kReadOutTextSize];
  readOutText(kind, value, sync, text);
  return text;
}

// The value of choice c of the 24 sync choices: c / 23, as a float.
float syncChoice(int c) { return static_cast<float>(c / 23.0); }

TEST(PlusReadOutText, ShowsEachValueInItsUnit) {
  const struct {
    ReadOutKind kind;
    float value;
    float sync;
    const char* text;
  } cases[] = {
      {ReadOutKind::kRate, 0.09f, 0.0f, "0.46 Hz"},   // the default of Frequency 1
      {ReadOutKind::kRate, 0.5f, 0.0f, "2.50 Hz"},    // just below 2.505, from the double
      {ReadOutKind::kRate, 0.0f, 0.0f, "0.01 Hz"},
      {ReadOutKind::kRate, 1.0f, 0.0f, "5.00 Hz"},
      {ReadOutKind::kRate, 0.5f, syncChoice(8), "1/8 T"},  // synced: the note value instead
      {ReadOutKind::kRate, 0.5f, 1.0f, "8 bars"},
      {ReadOutKind::kSync, 0.0f, 0.0f, "Free"},
      {ReadOutKind::kSync, syncChoice(1), 0.0f, "1/64"},
      {ReadOutKind::kSync, syncChoice(12), 0.0f, "1/8 D"},
      {ReadOutKind::kSync, syncChoice(13), 0.0f, "1/4"},
      {ReadOutKind::kSync, 1.0f, 0.0f, "8 bars"},
      {ReadOutKind::kAmplitude, 0.4f, 0.0f, "40 %"},
      {ReadOutKind::kAmplitude, 0.125f, 0.0f, "13 %"},  // 12.5 exactly: away from zero
      {ReadOutKind::kAmplitude, 0.005f, 0.0f, "0 %"},   // the float lies below 0.005
      {ReadOutKind::kAmplitude, 1.5f, 0.0f, "150 %"},   // stored as given
      {ReadOutKind::kAmplitude, -0.25f, 0.0f, "-25 %"},
      {ReadOutKind::kPhase, 0.25f, 0.0f, "90\xb0"},
      {ReadOutKind::kPhase, 0.0625f, 0.0f, "23\xb0"},  // 22.5 exactly
      {ReadOutKind::kPhase, 1.0f, 0.0f, "360\xb0"},
      {ReadOutKind::kDepth, 1.0f, 0.0f, "100 %"},
      {ReadOutKind::kSmoothing, 0.04f, 0.0f, "20 ms"},  // the default: 19.99999955 ms
      {ReadOutKind::kSmoothing, 1.0f, 0.0f, "500 ms"},
      {ReadOutKind::kSmoothing, 2.0f, 0.0f, "500 ms"},  // the sound clamps, and so does the text
      {ReadOutKind::kDryWet, 0.25f, 0.0f, "25 %"},
      {ReadOutKind::kCrossover, 0.0f, 0.0f, "Off"},
      {ReadOutKind::kCrossover, 0.09f, 0.0f, "Off"},  // 36 Hz, under the crossover's lowest
      {ReadOutKind::kCrossover, 0.1f, 0.0f, "40 Hz"},  // the float lies just above 0.1
      {ReadOutKind::kCrossover, 0.3f, 0.0f, "120 Hz"},
      {ReadOutKind::kCrossover, 1.0f, 0.0f, "400 Hz"},
      {ReadOutKind::kMaxDelay, 0.0f, 0.0f, "0.10 ms"},
      {ReadOutKind::kMaxDelay, 5.0f / 9.0f, 0.0f, "0.60 ms"},  // the default
      {ReadOutKind::kMaxDelay, 1.0f, 0.0f, "1.00 ms"},
      {ReadOutKind::kHold, 0.0f, 0.0f, "0 ms"},
      {ReadOutKind::kHold, 0.05f, 0.0f, "3 ms"},  // 2.50000004 ms
      {ReadOutKind::kHold, 1.0f, 0.0f, "50 ms"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.kind, c.value, c.sync), c.text) << c.value;
}

TEST(PlusReadOutText, ReadsTypedValues) {
  const struct {
    ReadOutKind kind;
    const char* typed;
    float value;
  } cases[] = {
      {ReadOutKind::kRate, "5 Hz", 1.0f},
      {ReadOutKind::kRate, "9", 1.0f},  // beyond the range: its end
      {ReadOutKind::kRate, "-3 hz", 0.0f},
      {ReadOutKind::kAmplitude, "40", 0.4f},
      {ReadOutKind::kAmplitude, " 40 % ", 0.4f},
      {ReadOutKind::kAmplitude, "40,5%", 0.405f},
      {ReadOutKind::kDepth, "100", 1.0f},
      {ReadOutKind::kDryWet, "25 %", 0.25f},
      {ReadOutKind::kPhase, "90\xb0", 0.25f},
      {ReadOutKind::kPhase, "90 deg", 0.25f},
      {ReadOutKind::kPhase, "360", 1.0f},
      {ReadOutKind::kSmoothing, "250 ms", 0.5f},
      {ReadOutKind::kSmoothing, "20", 0.04f},
      {ReadOutKind::kSync, "1/8 T", syncChoice(8)},
      {ReadOutKind::kSync, "1/8t", syncChoice(8)},
      {ReadOutKind::kSync, "FREE", 0.0f},
      {ReadOutKind::kSync, "8 bars", 1.0f},
      {ReadOutKind::kCrossover, "off", 0.0f},
      {ReadOutKind::kCrossover, "200 Hz", 0.5f},
      {ReadOutKind::kCrossover, "120", 0.3f},
      {ReadOutKind::kMaxDelay, "0.55 ms", 0.5f},
      {ReadOutKind::kMaxDelay, "1", 1.0f},
      {ReadOutKind::kHold, "25", 0.5f},
      {ReadOutKind::kHold, "50 ms", 1.0f},
  };
  for (const auto& c : cases) {
    float value = -1.0f;
    EXPECT_TRUE(parseReadOut(c.kind, c.typed, &value)) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
  }
}

TEST(PlusReadOutText, TypedRatesComeBackAsTyped) {
  for (const char* typed : {"0.46", "1.36 Hz", "2.50", "4.99"}) {
    float value = 0.0f;
    ASSERT_TRUE(parseReadOut(ReadOutKind::kRate, typed, &value)) << typed;
    EXPECT_EQ(shown(ReadOutKind::kRate, value).substr(0, 4), std::string(typed).substr(0, 4)) << typed;
  }
}

TEST(PlusReadOutText, RefusesTextsThatMeanNothing) {
  const struct {
    ReadOutKind kind;
    const char* typed;
  } cases[] = {
      {ReadOutKind::kAmplitude, ""},       {ReadOutKind::kAmplitude, "abc"},
      {ReadOutKind::kAmplitude, "40 Hz"},  {ReadOutKind::kAmplitude, "4 0"},
      {ReadOutKind::kRate, "."},           {ReadOutKind::kRate, "2 %"},
      {ReadOutKind::kSync, "1/7"},         {ReadOutKind::kSync, ""},
      {ReadOutKind::kPhase, "90 ms"},      {ReadOutKind::kSmoothing, "-"},
      {ReadOutKind::kCrossover, "loud"},   {ReadOutKind::kMaxDelay, "0.5 Hz"},
      {ReadOutKind::kHold, "5 %"},
  };
  for (const auto& c : cases) {
    float value = 0.75f;
    EXPECT_FALSE(parseReadOut(c.kind, c.typed, &value)) << c.typed;
    EXPECT_EQ(value, 0.75f) << c.typed;
  }
  float value = 0.0f;
  EXPECT_FALSE(parseReadOut(ReadOutKind::kAmplitude, nullptr, &value));
}

}  // namespace
