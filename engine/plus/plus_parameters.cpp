/*
 * Converts the Plus parameters between a normalised float, the physical value the sound uses and
 * the text a user reads or types. The physical conversions go through one clamp, and the text
 * writer calls those same conversions, so a displayed number comes from the value the engine gets.
 * Reading text goes the other way: choice names are tried first, then a number with its unit, and
 * the result is left unclamped. The functions hold no state, and those that write text rely on the
 * caller's buffer being large enough.
 */
#include "plus_parameters.h"

#include <cmath>
#include <cstring>

#include "value_text.h"

namespace {

// The negated comparison also catches NaN, which fails every comparison and so becomes 0 rather
// than passing through.
double clampUnit(float value) {
  const double v = static_cast<double>(value);
  if (!(v > 0.0)) return 0.0;
  return v < 1.0 ? v : 1.0;
}

// Our own digits rather than printf's, whose rounding differs between C runtimes.
void writeDecimals(double x, int places, char* text) {
  // Scales to an integer, rounding halves up, then peels digits off from the right into a reversed
  // buffer. With 0.6 and 2 places the integer is 60, the buffer holds "06.0" and the text is
  // "0.60". Expects x not negative, since no sign is written.
  long scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  long tenths = static_cast<long>(std::floor(x * static_cast<double>(scale) + 0.5));
  char digits[24];
  int n = 0;
  for (int i = 0; i < places; ++i) {
    digits[n++] = static_cast<char>('0' + tenths % 10);
    tenths /= 10;
  }
  digits[n++] = '.';
  // Runs at least once, so a value below 1 still gets its leading 0.
  do {
    digits[n++] = static_cast<char>('0' + tenths % 10);
    tenths /= 10;
  } while (tenths > 0);
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  text[n] = '\0';
}

void writeTenths(double x, char* text) { writeDecimals(x, 1, text); }

}  // namespace

double depthFromValue(float value) { return clampUnit(value); }

double smoothingSecondsFromValue(float value) { return clampUnit(value) * kMaxSmoothingSeconds; }

double crossoverHzFromValue(float value) {
  const double hz = clampUnit(value) * kMaxCrossoverHz;
  // The gap below the minimum collapses to exactly 0: value 0.05 gives 20 Hz and so off, value 0.5
  // gives 200 Hz.
  return hz < kMinCrossoverHz ? 0.0 : hz;
}

double maxDelaySecondsFromValue(float value) {
  return kMinDelaySeconds + clampUnit(value) * (kMaxDelaySeconds - kMinDelaySeconds);
}

double holdSecondsFromValue(float value) { return clampUnit(value) * kMaxHoldSeconds; }

const char* plusChoiceName(int index, int choice) {
  // The index is tested before the table is read. A continuous parameter has a count of 0, so
  // every choice is refused here.
  if (!isPlusParameter(index) || choice < 0 || choice >= kPlusParameters[index].choiceCount) return nullptr;
  switch (kPlusParameters[index].kind) {
    case PlusParameterKind::kWaveform:
      return kWaveformNames[choice];
    case PlusParameterKind::kSync:
      // Sync choices sit one above the division table because choice 0 is free running.
      return choice == kSyncFree ? "Free" : kNoteDivisions[choice - 1].name;
    case PlusParameterKind::kPanLaw:
      return kPanLawNames[choice];
    case PlusParameterKind::kInput:
      return kInputModeNames[choice];
    case PlusParameterKind::kBassMode:
      return kBassModeNames[choice];
    case PlusParameterKind::kPanMode:
      return kPanModeNames[choice];
    default:
      return nullptr;
  }
}

bool plusValueFromText(int index, const char* text, double* value) {
  if (!text || !value || !isPlusParameter(index)) return false;
  const PlusParameterInfo& info = kPlusParameters[index];
  // A continuous parameter skips this loop. A match yields the evenly spaced position, so "1/4",
  // the thirteenth division, gives 13 / 23.
  for (int choice = 0; choice < info.choiceCount; ++choice)
    if (valuetext::sameName(text, plusChoiceName(index, choice)) ||
        valuetext::sameName(text, plusShortChoiceName(index, choice))) {  // as the VST 2 form shows it
      *value = static_cast<double>(choice) / (info.choiceCount - 1);
      return true;
    }
  // A choice parameter takes names only; a number typed for it is refused rather than read as a
  // position.
  if (info.choiceCount > 0) return false;
  switch (info.kind) {
    case PlusParameterKind::kFrequency:
    case PlusParameterKind::kPhase:
      return valueFromText(index, text, value);
    default:
      break;
  }
  // Bass Mono below its lowest frequency reads as it is written: off.
  if (info.kind == PlusParameterKind::kCrossover && valuetext::sameName(text, "Off")) {
    *value = 0.0;
    return true;
  }
  const char* p = text;
  double x = 0.0;
  if (!valuetext::readNumber(p, &x)) return false;
  switch (info.kind) {
    case PlusParameterKind::kCrossover:
      if (!valuetext::onlyUnit(p, valuetext::kHertz)) return false;
      *value = x / kMaxCrossoverHz;
      return true;
    case PlusParameterKind::kSmoothing:
    case PlusParameterKind::kMaxDelay:
    case PlusParameterKind::kHold: {
      if (!valuetext::onlyUnit(p, valuetext::kMilliseconds)) return false;
      // From here the quantity is in seconds, despite the name: 20 becomes 0.02, which for
      // smoothing is 0.02 / 0.5 = 0.04. For Max Delay the lower end is subtracted first, so 0.6
      // gives 0.0005 / 0.0009 = 5/9.
      const double ms = x / 1000.0;
      if (info.kind == PlusParameterKind::kSmoothing)
        *value = ms / kMaxSmoothingSeconds;
      else if (info.kind == PlusParameterKind::kHold)
        *value = ms / kMaxHoldSeconds;
      else
        *value = (ms - kMinDelaySeconds) / (kMaxDelaySeconds - kMinDelaySeconds);
      return true;
    }
    default:
      break;
  }
  // Amplitude, depth and Dry/Wet arrive here, the kinds read as percentages.
  if (!valuetext::onlyUnit(p, valuetext::kPercent)) return false;
  *value = x / 100.0;
  return true;
}

const char* plusShortChoiceName(int index, int choice) {
  // The full-name lookup doubles as the range check for the short tables below, and its result
  // serves the kinds that have no short table.
  const char* name = plusChoiceName(index, choice);
  if (!name) return nullptr;
  switch (kPlusParameters[index].kind) {
    case PlusParameterKind::kWaveform:
      return kWaveformShortNames[choice];
    case PlusParameterKind::kPanLaw:
      return kPanLawShortNames[choice];
    case PlusParameterKind::kPanMode:
      return kPanModeShortNames[choice];
    default:
      return name;
  }
}

bool writeRoundedNumber(float value, char* text) {
  constexpr int kWidth = 8;
  if (!std::isfinite(value)) return false;
  const bool negative = value < 0.0f;
  const double magnitude = std::fabs(static_cast<double>(value));
  static const double kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  // Stops at 8 digits even for larger magnitudes; those then leave a negative fraction count and
  // are refused before any conversion to an integer.
  int integerDigits = 1;
  while (integerDigits < kWidth && magnitude >= kPow10[integerDigits]) ++integerDigits;
  // The sign and the point each take one of the 8 characters. 1234567 leaves no fraction digits
  // and reads "1234567.", while -1234567 is refused.
  int fractionDigits = kWidth - (negative ? 1 : 0) - integerDigits - 1;
  if (fractionDigits < 0) return false;
  // Exact in double: a float's 24-bit mantissa times 10^6 needs at most 44 bits.
  double scaled = std::floor(magnitude * kPow10[fractionDigits] + 0.5);
  // For example -9.999999 has 5 fraction digits and rounds to 1000000, one digit too many; with 4
  // it becomes 100000 and reads "-10.0000".
  if (scaled >= kPow10[integerDigits + fractionDigits]) {  // rounded up to one more digit
    if (--fractionDigits < 0) return false;
    scaled = std::floor(magnitude * kPow10[fractionDigits] + 0.5);
  }
  long long digits = static_cast<long long>(scaled);
  char reversed[16];
  int n = 0;
  for (int i = 0; i < fractionDigits; ++i, digits /= 10) reversed[n++] = static_cast<char>('0' + digits % 10);
  reversed[n++] = '.';
  do {
    reversed[n++] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  } while (digits > 0);
  if (negative) reversed[n++] = '-';
  for (int i = 0; i < n; ++i) text[i] = reversed[n - 1 - i];
  text[n] = '\0';
  return true;
}

void plusParameterText(int index, float value, char* text) {
  // The buffer is left as it was for these indices, so the caller must not read it unless it was
  // filled before.
  if (!isPlusParameter(index) || index < kNumParams) return;
  const PlusParameterInfo& info = kPlusParameters[index];
  if (info.choiceCount > 0) {
    // The choice is already limited to the table's range, so the name lookup finds an entry for a
    // list parameter.
    std::strcpy(text, plusChoiceName(index, choiceFromValue(value, info.choiceCount)));
  } else if (info.kind == PlusParameterKind::kDepth) {
    writeTenths(depthFromValue(value) * 100.0, text);
  } else if (info.kind == PlusParameterKind::kCrossover) {
    const double hz = crossoverHzFromValue(value);
    // An exact comparison works because the conversion returns a literal 0 for off, never a small
    // remainder.
    if (hz == 0.0)
      std::strcpy(text, "Off");
    else
      writeTenths(hz, text);
  } else if (info.kind == PlusParameterKind::kMaxDelay) {
    writeDecimals(maxDelaySecondsFromValue(value) * 1000.0, 2, text);
  } else if (info.kind == PlusParameterKind::kHold) {
    writeTenths(holdSecondsFromValue(value) * 1000.0, text);
  } else {
    writeTenths(smoothingSecondsFromValue(value) * 1000.0, text);
  }
}
