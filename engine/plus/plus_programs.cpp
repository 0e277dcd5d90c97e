/*
 * Builds the factory programs from a table written in musical units: Hz, note names, degrees,
 * percent and milliseconds. Each build starts from the parameter table's defaults, then converts
 * one row to normalised values through the small helpers here and lays them over the defaults.
 * Program 0 takes only its name from its row. The parameters a row has no field for, such as Bass
 * Mono and Pan Mode, keep their defaults in every program.
 */
#include "plus_programs.h"

#include <cmath>
#include <cstring>

// The nearest value whose rate, as a float, is not below hz: hosts show the
// rate's digits cut off, so 0.8 Hz reads 0.800000 rather than 0.799999. Rates
// outside the range give its ends (a synced LFO's 0 Hz gives 0, the value the
// engine would have clamped it to), never a value hosts cannot take.
float frequencyValue(double hz) {
  // Inverts the linear range for a first guess; rounding to float may leave its rate just under
  // hz, so the loop below moves up one representable float at a time until the rate is reached or
  // v is 1.
  float v = static_cast<float>((hz - static_cast<double>(kMinFrequency)) /
                               (static_cast<double>(kMaxFrequency) - static_cast<double>(kMinFrequency)));
  // Written negated so that NaN also gives 0.
  if (!(v > 0.0f)) return 0.0f;
  while (v < 1.0f && static_cast<float>(frequencyFromValue(v)) < static_cast<float>(hz)) v = std::nextafter(v, 2.0f);
  return v < 1.0f ? v : 1.0f;
}

// Compares names exactly, blanks and case included. "Free" is not in the division table, so it
// reaches the final return, and so does a misspelt division: a typing error in a row silently
// gives a free LFO.
float syncValue(const char* division) {
  for (int i = 0; i < kNumNoteDivisions; ++i)
    if (std::strcmp(kNoteDivisions[i].name, division) == 0) return valueFromChoice(i + 1, kNumSyncChoices);
  return valueFromChoice(kSyncFree, kNumSyncChoices);
}

// The enum's order is the choice order, so constant power, number 2 of 0 to 3, gives 2/3.
float panLawValue(PanLaw law) { return valueFromChoice(law, kNumPanLaws); }
float depthValue(double percent) { return static_cast<float>(percent / 100.0); }
// 20 ms gives 0.02 / 0.5 = 0.04. Nothing is clamped, so a row must stay within 0 to 500 ms.
float smoothingValue(double milliseconds) { return static_cast<float>(milliseconds / 1000.0 / kMaxSmoothingSeconds); }

namespace {

// One LFO in a row's units. A synced entry carries 0 Hz, which is stored as frequency value 0
// beside its sync value.
struct Lfo {
  double hz;         // when free
  const char* sync;  // "Free" or a division
  double amplitude;
  int waveform;
  double phaseDegrees;
};

// One program as written in the table; the order of the fields must match the braces of the rows
// below.
struct Factory {
  const char* name;
  Lfo lfo[kNumLfos];
  double depthPercent;
  PanLaw law;
  InputMode input;
  double smoothingMs;
  double dryWet;
};

// Amplitude 0 is what makes an LFO unused. Its other fields are still converted and stored like
// those of an active one.
constexpr Lfo kOff = {0.4591, "Free", 0.0, kSine, 0.0};

// What each shows: slow drift, tempo swings, dotted ping-pong, a fast
// tremolo-like sweep, the laws and the input modes.
const Factory kFactory[kNumPrograms] = {
    {"Three Orbits", {kOff, kOff, kOff}, 0, kPanLawConstantPower, kInputStereo, 0, 0},  // the table's defaults
    {"Slow Drift", {{0.05, "Free", 1.0, kSine, 0}, {0.083, "Free", 0.35, kSine, 90}, kOff}, 70, kPanLawConstantPower,
     kInputStereo, 250, 1.0},
    {"Tempo Swing", {{0, "1/2", 1.0, kSine, 0}, kOff, kOff}, 100, kPanLawConstantPower, kInputStereo, 20, 1.0},
    {"Bar Sweep", {{0, "1/1", 1.0, kTriangle, 0}, kOff, kOff}, 100, kPanLawConstantPower, kInputStereo, 20, 1.0},
    {"Dotted Ping-Pong", {{0, "1/4 D", 1.0, kRectangle, 0}, kOff, kOff}, 100, kPanLawConstantPowerUnity,
     kInputMonoSum, 5, 1.0},
    {"Triplet Bounce", {{0, "1/4 T", 1.0, kTriangle, 0}, kOff, kOff}, 80, kPanLawConstantPower, kInputStereo, 10,
     1.0},
    {"Tremolo Sweep", {{5.0, "Free", 1.0, kSine, 0}, {0.2, "Free", 0.5, kSine, 0}, kOff}, 100, kPanLawLinear,
     kInputStereo, 20, 1.0},
    {"Sixteenth Flutter", {{0, "1/16", 1.0, kSine, 0}, kOff, kOff}, 35, kPanLawConstantPower, kInputStereo, 10, 1.0},
    {"Mono Orbit", {{0.25, "Free", 1.0, kSine, 0}, kOff, kOff}, 100, kPanLawConstantPower, kInputMonoSum, 20, 1.0},
    {"Gentle Balance", {{0.12, "Free", 1.0, kSine, 0}, {0.31, "Free", 0.3, kSine, 45}, kOff}, 60, kPanLawBalance,
     kInputStereo, 50, 1.0},
    {"Two Bar Breath", {{0, "2 bars", 1.0, kExponential, 0}, kOff, kOff}, 100, kPanLawConstantPower, kInputStereo, 20,
     1.0},
    {"Three Against Two", {{0, "1/4", 0.5, kSine, 0}, {0, "1/4 T", 0.5, kSine, 0}, kOff}, 100, kPanLawConstantPower,
     kInputStereo, 20, 1.0},
    {"Eight Bar Journey", {{0, "8 bars", 0.7, kSine, 0}, {0, "4 bars", 0.3, kTriangle, 90}, kOff}, 100,
     kPanLawConstantPower, kInputStereo, 100, 1.0},
    {"Half Wet Motion", {{1.0, "Free", 1.0, kSine, 0}, {1.5, "Free", 0.4, kSine, 180}, kOff}, 100,
     kPanLawConstantPower, kInputStereo, 20, 0.5},
    {"Exponential Flick", {{0.8, "Free", 1.0, kExponential, 0}, kOff, kOff}, 100, kPanLawConstantPowerUnity,
     kInputStereo, 20, 1.0},
    {"Eighth Hop", {{0, "1/8", 1.0, kRectangle, 0}, {0, "2 bars", 0.4, kSine, 0}, kOff}, 90, kPanLawConstantPower,
     kInputMonoSum, 5, 1.0},
};

}  // namespace

PlusProgram factoryProgram(int p) {
  PlusProgram program;
  // Fills every value first, because the assignments below cover only some of the parameters.
  for (int i = 0; i < kNumPlusParams; ++i) program.values[i] = kPlusParameters[i].defaultValue;
  // Clears the whole name so that the copy below, which leaves out the terminating zero, still
  // ends in one.
  std::memset(program.name, 0, sizeof program.name);
  // An index outside the table gives program 0 instead of reading past the rows.
  if (p < 0 || p >= kNumPrograms) p = 0;
  const Factory& f = kFactory[p];
  std::memcpy(program.name, f.name, std::strlen(f.name));  // every factory name fits
  // Leaves before the row is applied: its zeros for depth, smoothing and Dry/Wet are placeholders
  // and would otherwise replace the defaults, such as a depth of 1.
  if (p == 0) return program;
  for (int k = 0; k < kNumLfos; ++k) {
    const Lfo& lfo = f.lfo[k];
    // Rate and sync are both written for each LFO, whichever of them the row uses.
    program.values[lfoParameter(k, kFrequency1)] = frequencyValue(lfo.hz);
    program.values[lfoParameter(k, kAmplitude1)] = static_cast<float>(lfo.amplitude);
    program.values[lfoParameter(k, kWaveform1)] = valueFromChoice(lfo.waveform, kNumWaveforms);
    // A full turn is 1, so 90 degrees is stored as 0.25 and 180 as 0.5.
    program.values[lfoParameter(k, kPhase1)] = static_cast<float>(lfo.phaseDegrees / 360.0);
    program.values[syncParameter(k)] = syncValue(lfo.sync);
  }
  program.values[kDepth] = depthValue(f.depthPercent);
  program.values[kPanLaw] = panLawValue(f.law);
  program.values[kInput] = valueFromChoice(f.input, kNumInputModes);
  program.values[kSmoothing] = smoothingValue(f.smoothingMs);
  program.values[kDryWet] = static_cast<float>(f.dryWet);
  return program;
}
