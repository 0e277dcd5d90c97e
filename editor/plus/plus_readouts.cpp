/*
 * Turns stored parameter values into the read-outs' text and typed text back into values.
 * readOutKindOf() picks the kind from the parameter table, readOutText() converts the value to its
 * unit and formats it, and parseReadOut() hands the text to the parser of a parameter of the same
 * kind. The LFOs share their kinds, so LFO 1's parameters stand for all three when parsing.
 */
#include "plus_readouts.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gui/controls.h"
#include "mappings.h"
#include "value_text.h"

namespace {

// Whole units, halves away from zero; our own digits, not printf's, so every
// C runtime shows the same text.
void writeWhole(double x, const char* unit, char (&text)[kReadOutTextSize]) {
  // Must come before the cast below, since converting a non-finite or too large double to long
  // long is undefined. A finite value of 1e9 or more is shown as inf too.
  if (!std::isfinite(x) || std::fabs(x) >= 1e9) {
    std::snprintf(text, sizeof text, "%s%s", std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf"), unit);
    return;
  }
  // Rounds the magnitude and adds the sign apart: -2.5 becomes 3 and shows as -3, while -0.4
  // becomes 0 and shows without a minus.
  const long long whole = static_cast<long long>(std::floor(std::fabs(x) + 0.5));
  std::snprintf(text, sizeof text, "%s%lld%s", x < 0 && whole != 0 ? "-" : "", whole, unit);
}

}  // namespace

bool readOutKindOf(int index, ReadOutKind* kind) {
  // The range check has to precede the table lookup; on false *kind is left as it was.
  if (!isPlusParameter(index)) return false;
  switch (kPlusParameters[index].kind) {
    case PlusParameterKind::kFrequency: *kind = ReadOutKind::kRate; return true;
    case PlusParameterKind::kSync: *kind = ReadOutKind::kSync; return true;
    case PlusParameterKind::kAmplitude: *kind = ReadOutKind::kAmplitude; return true;
    case PlusParameterKind::kPhase: *kind = ReadOutKind::kPhase; return true;
    case PlusParameterKind::kDepth: *kind = ReadOutKind::kDepth; return true;
    case PlusParameterKind::kSmoothing: *kind = ReadOutKind::kSmoothing; return true;
    case PlusParameterKind::kDryWet: *kind = ReadOutKind::kDryWet; return true;
    case PlusParameterKind::kCrossover: *kind = ReadOutKind::kCrossover; return true;
    case PlusParameterKind::kMaxDelay: *kind = ReadOutKind::kMaxDelay; return true;
    case PlusParameterKind::kHold: *kind = ReadOutKind::kHold; return true;
    default: return false;
  }
}

void readOutText(ReadOutKind kind, float value, float syncValue, char (&text)[kReadOutTextSize]) {
  switch (kind) {
    case ReadOutKind::kRate: {
      const int sync = choiceFromValue(syncValue, kNumSyncChoices);
      if (sync != kSyncFree) {
        // The divisions table has no row for the free choice, so choice n reads row n - 1. This is
        // why the free case must be ruled out first.
        std::snprintf(text, sizeof text, "%s", kNoteDivisions[sync - 1].name);
        return;
      }
      char number[CParamDisplay::kTextSize];
      gui::formatFixed2(frequencyFromValue(value), number, sizeof number);
      // At most 20 characters of the number are taken, which leaves room in the 32 bytes for the
      // unit and the closing zero.
      std::snprintf(text, sizeof text, "%.20s Hz", number);
      return;
    }
    case ReadOutKind::kSync: {
      const int sync = choiceFromValue(value, kNumSyncChoices);
      std::snprintf(text, sizeof text, "%s", sync == kSyncFree ? "Free" : kNoteDivisions[sync - 1].name);
      return;
    }
    case ReadOutKind::kPhase:
      // One byte, the degree sign in Latin-1, not its two-byte UTF-8 form.
      return writeWhole(degreesFromValue(value), "\xb0", text);
    case ReadOutKind::kSmoothing:
      return writeWhole(smoothingSecondsFromValue(value) * 1000.0, " ms", text);
    case ReadOutKind::kAmplitude:
    case ReadOutKind::kDepth:
    case ReadOutKind::kDryWet:
      return writeWhole(static_cast<double>(value) * 100.0, " %", text);
    case ReadOutKind::kCrossover: {
      const double hz = crossoverHzFromValue(value);
      // 0 Hz stands for the crossover being switched off, so it shows as a word and not as a
      // frequency.
      if (hz == 0.0) {
        std::snprintf(text, sizeof text, "Off");
        return;
      }
      return writeWhole(hz, " Hz", text);
    }
    case ReadOutKind::kMaxDelay: {
      char number[kPlusTextSize];
      plusParameterText(kMaxDelay, value, number);  // two decimals, as hosts show it
      std::snprintf(text, sizeof text, "%.20s ms", number);
      return;
    }
    case ReadOutKind::kHold:
      return writeWhole(holdSecondsFromValue(value) * 1000.0, " ms", text);
  }
}

namespace {

// The parameter whose text-to-value reads each kind of read-out.
int parameterRead(ReadOutKind kind) {
  // Without a default case a compiler can warn when a new kind is missing here; the return after
  // the switch serves values outside the enum.
  switch (kind) {
    case ReadOutKind::kRate: return kFrequency1;
    case ReadOutKind::kSync: return kSync1;
    case ReadOutKind::kAmplitude: return kAmplitude1;
    case ReadOutKind::kPhase: return kPhase1;
    case ReadOutKind::kDepth: return kDepth;
    case ReadOutKind::kSmoothing: return kSmoothing;
    case ReadOutKind::kDryWet: return kDryWet;
    case ReadOutKind::kCrossover: return kBassMono;
    case ReadOutKind::kMaxDelay: return kMaxDelay;
    case ReadOutKind::kHold: return kTransientHold;
  }
  return kDryWet;
}

}  // namespace

bool parseReadOut(ReadOutKind kind, const char* text, float* value) {
  double v = 0.0;
  // The word is matched before the general parser gets the text, and gives the lowest value.
  if (value && kind == ReadOutKind::kCrossover && valuetext::sameName(text, "Off")) {
    *value = 0.0f;
    return true;
  }
  // The parser writes to the local v, so a text it refuses leaves *value untouched. A result out
  // of range is clamped: 1.2 becomes 1.
  if (!value || !plusValueFromText(parameterRead(kind), text, &v)) return false;
  *value = static_cast<float>(v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v));
  return true;
}
