// The Plus edition's parameter table: the thirteen classic parameters, unchanged,
// then per-LFO tempo sync, depth, pan law, input mode and smoothing. The effect,
// its editor and every format adapter read this one table.
#pragma once

#include <cstdint>

#include "parameters.h"

enum PlusParameterIndex {
  kSync1 = kNumParams,  // 13; then 14, 15 for LFOs 2 and 3
  kSync2,
  kSync3,
  kDepth,
  kPanLaw,
  kInput,
  kSmoothing,
  kBassMono,  // 20: the crossover, Off below 40 Hz
  kBassMonoMode,
  kPanMode,
  kMaxDelay,
  kTransientHold,
  kNumPlusParams  // 25
};

// The parameters of the first chunk version; later ones load as Off.
constexpr int kFirstPlusParams = kBassMono;

constexpr bool isPlusParameter(int32_t index) {
  return static_cast<uint32_t>(index) < static_cast<uint32_t>(kNumPlusParams);
}

// The classic five kinds keep their values, so a classic kind converts by a cast.
enum class PlusParameterKind {
  kFrequency, kAmplitude, kWaveform, kPhase, kDryWet, kSync, kDepth, kPanLaw, kInput, kSmoothing,
  kCrossover, kBassMode, kPanMode, kMaxDelay, kHold
};

struct PlusParameterInfo {
  const char* name;
  const char* label;  // unit shown by hosts
  PlusParameterKind kind;
  float defaultValue;  // normalised, in a fresh program
  int choiceCount;     // 0 for a continuous parameter
};

// A note value for a synced LFO: one LFO period lasts `beats` quarter notes,
// or `bars` bars of the host's time signature where bars > 0 (`beats` is then
// their length in 4/4, for hosts that tell no meter).
struct NoteDivision {
  const char* name;
  double beats;
  int bars = 0;
};

// Shortest first, so raising a sync value always slows the LFO.
inline constexpr NoteDivision kNoteDivisions[] = {
    {"1/64", 1.0 / 16.0}, {"1/32 T", 1.0 / 12.0}, {"1/64 D", 3.0 / 32.0}, {"1/32", 1.0 / 8.0},
    {"1/16 T", 1.0 / 6.0}, {"1/32 D", 3.0 / 16.0}, {"1/16", 1.0 / 4.0},   {"1/8 T", 1.0 / 3.0},
    {"1/16 D", 3.0 / 8.0}, {"1/8", 1.0 / 2.0},     {"1/4 T", 2.0 / 3.0},  {"1/8 D", 3.0 / 4.0},
    {"1/4", 1.0},          {"1/2 T", 4.0 / 3.0},   {"1/4 D", 3.0 / 2.0},  {"1/2", 2.0},
    {"1/1 T", 8.0 / 3.0},  {"1/2 D", 3.0},         {"1/1", 4.0},          {"1/1 D", 6.0},
    {"2 bars", 8.0, 2},    {"4 bars", 16.0, 4},    {"8 bars", 32.0, 8},
};
constexpr int kNumNoteDivisions = static_cast<int>(sizeof kNoteDivisions / sizeof kNoteDivisions[0]);

// Sync choice 0 is "Free" (the LFO runs at its frequency in Hz); choice c >= 1
// is kNoteDivisions[c - 1].
constexpr int kSyncFree = 0;
constexpr int kNumSyncChoices = 1 + kNumNoteDivisions;

enum PanLaw { kPanLawLinear = 0, kPanLawBalance, kPanLawConstantPower, kPanLawConstantPowerUnity, kNumPanLaws };
inline constexpr const char* kPanLawNames[kNumPanLaws] = {"Linear +6 dB", "Balance 0 dB", "Constant Power -3 dB",
                                                          "Constant Power 0 dB"};
// The same in the 8 characters a VST 2 host may allow for a value text.
inline constexpr const char* kPanLawShortNames[kNumPanLaws] = {"Lin +6dB", "Bal 0 dB", "CP -3 dB", "CP 0 dB"};
inline constexpr const char* kWaveformShortNames[kNumWaveforms] = {"Sine", "Rect", "Triangle", "Expo"};

enum InputMode { kInputStereo = 0, kInputMonoSum, kNumInputModes };
inline constexpr const char* kInputModeNames[kNumInputModes] = {"Stereo", "Mono Sum"};

constexpr double kMaxSmoothingSeconds = 0.5;  // s, at value 1

// Bass Mono: crossover = value x 400 Hz; below 40 Hz (value < 0.1) it is off.
constexpr double kMaxCrossoverHz = 400.0;
constexpr double kMinCrossoverHz = 40.0;

enum BassMonoMode { kBassKeep = 0, kBassSum, kNumBassModes };
inline constexpr const char* kBassModeNames[kNumBassModes] = {"Keep", "Sum"};

enum PanMode { kPanAmplitude = 0, kPanDelay, kPanBoth, kNumPanModes };
inline constexpr const char* kPanModeNames[kNumPanModes] = {"Amplitude", "Delay", "Both"};
inline constexpr const char* kPanModeShortNames[kNumPanModes] = {"Amp", "Delay", "Both"};

constexpr double kMinDelaySeconds = 0.0001, kMaxDelaySeconds = 0.001;  // Max Delay at 0 and 1
constexpr double kMaxHoldSeconds = 0.05;  // Transient Hold at 1

// Choice parameters: a normalised value v selects round(v * (count - 1)), the
// nearest of the evenly spaced positions 0, 1/(count-1), ... 1 (the classic
// waveform rule). Values outside 0..1 select the nearest end; NaN selects 0.
inline int choiceFromValue(float value, int count) {
  const double position = static_cast<double>(value) * (count - 1) + 0.5;
  if (!(position >= 1.0)) return 0;
  if (position >= count - 1) return count - 1;
  return static_cast<int>(position);
}

// The value a control or host writes for a choice: exactly c / (count - 1).
inline float valueFromChoice(int choice, int count) {
  return static_cast<float>(static_cast<double>(choice) / (count - 1));
}

constexpr PlusParameterInfo classicRow(int index) {
  return {kParameters[index].name, kParameters[index].label, static_cast<PlusParameterKind>(kParameters[index].kind),
          kParameters[index].defaultValue, kParameters[index].kind == ParameterKind::kWaveform ? kNumWaveforms : 0};
}

inline constexpr PlusParameterInfo kPlusParameters[kNumPlusParams] = {
    classicRow(0),
    classicRow(1),
    classicRow(2),
    classicRow(3),
    classicRow(4),
    classicRow(5),
    classicRow(6),
    classicRow(7),
    classicRow(8),
    classicRow(9),
    classicRow(10),
    classicRow(11),
    classicRow(12),
    {"Sync 1", "", PlusParameterKind::kSync, 0.0f, kNumSyncChoices},
    {"Sync 2", "", PlusParameterKind::kSync, 0.0f, kNumSyncChoices},
    {"Sync 3", "", PlusParameterKind::kSync, 0.0f, kNumSyncChoices},
    {"Depth", "%", PlusParameterKind::kDepth, 1.0f, 0},
    {"Pan Law", "", PlusParameterKind::kPanLaw, 2.0f / 3.0f, kNumPanLaws},  // "Constant Power -3 dB"
    {"Input", "", PlusParameterKind::kInput, 0.0f, kNumInputModes},
    {"Smoothing", "ms", PlusParameterKind::kSmoothing, 0.04f, 0},  // 20 ms
    {"Bass Mono", "Hz", PlusParameterKind::kCrossover, 0.0f, 0},   // Off
    {"Bass Mono Mode", "", PlusParameterKind::kBassMode, 0.0f, kNumBassModes},
    {"Pan Mode", "", PlusParameterKind::kPanMode, 0.0f, kNumPanModes},
    {"Max Delay", "ms", PlusParameterKind::kMaxDelay, 5.0f / 9.0f, 0},  // 0.6 ms
    {"Transient Hold", "ms", PlusParameterKind::kHold, 0.0f, 0},
};

// The sync parameter of LFO k (k = 0, 1, 2).
constexpr int syncParameter(int lfo) { return kSync1 + lfo; }

// Physical values of the Plus-only continuous parameters, as the sound uses
// them: the stored value clamped to 0..1 first (NaN counts as 0).
double depthFromValue(float value);             // 0..1, shown as 0..100 %
double smoothingSecondsFromValue(float value);  // s, 0..0.5
double crossoverHzFromValue(float value);       // 0 (off) or 40..400 Hz
double maxDelaySecondsFromValue(float value);   // s, 0.0001..0.001
double holdSecondsFromValue(float value);       // s, 0..0.05

// The name of choice `choice` of a choice parameter, or nullptr when the
// parameter has no such choice.
const char* plusChoiceName(int index, int choice);

// The Plus edition's text-to-value, as its editor's read-outs show values: a
// frequency in Hz, a phase in degrees, an amplitude, the depth and Dry/Wet in
// %, the smoothing in ms, each with or without its unit; a choice by its name
// (blanks and letter case ignored). *value is the normalised value, not
// clamped. False, *value untouched, for a text that means no value of it.
bool plusValueFromText(int index, const char* text, double* value);

constexpr int kPlusTextSize = 24;  // room for the longest text and the zero
constexpr int kPlusShortTextLength = 8;  // characters a VST 2 host's value buffer surely holds

// The value text of a Plus-only parameter (13 .. 24) as a host shows it: the
// choice name, or the depth in %, the crossover in Hz ("Off" below 40 Hz) and
// the times in ms, with one decimal (Max Delay with two).
// Writes nothing for indices 0 .. 12, which keep the classic texts, or outside.
void plusParameterText(int index, float value, char* text);

// The name of a choice in at most kPlusShortTextLength characters, for any
// list parameter 0 .. 19, or nullptr as plusChoiceName.
const char* plusShortChoiceName(int index, int choice);

// A number in 8 characters and the zero, its last digit rounded to nearest
// (0.35f, stored as 0.3499999940, reads 0.350000). False, writing nothing,
// for a value that is no finite number or needs more than 8 digits.
bool writeRoundedNumber(float value, char* text);
