/*
 * Turns a parameter's stored 0..1 value into the text a read-out shows, and a typed text back into
 * such a value. Both directions switch on the same kind: readOutText scales the value to its unit
 * and prints it, while parseReadOut reads a number, checks what follows it against the kind's
 * units and scales it back, clamped to 0..1. The sync kind goes round the numbers and matches
 * choice names instead. No state is kept between calls.
 */
#include "plus_readouts.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gui/controls.h"
#include "mappings.h"

namespace {

// Whole units, halves away from zero; our own digits, not printf's, so every
// C runtime shows the same text.
void writeWhole(double x, const char* unit, char (&text)[kReadOutTextSize]) {
  // The bound keeps the cast to long long below defined; a finite value of 1e9 or more prints as
  // inf, like a real infinity.
  if (!std::isfinite(x) || std::fabs(x) >= 1e9) {
    std::snprintf(text, sizeof text, "%s%s", std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf"), unit);
    return;
  }
  // Rounding the magnitude and adding the sign afterwards makes -2.5 print as -3; -0.4 rounds to 0
  // and loses its sign, so "-0" can't appear.
  const long long whole = static_cast<long long>(std::floor(std::fabs(x) + 0.5));
  std::snprintf(text, sizeof text, "%s%lld%s", x < 0 && whole != 0 ? "-" : "", whole, unit);
}

// The value as 0..1 of a parameter for a number typed in its unit.
float unitValue(double x, double fullScale) {
  // An entry out of range is pulled to the nearer end, not refused: 150 typed as a percentage
  // gives 1, -20 gives 0.
  const double v = x / fullScale;
  return static_cast<float>(v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v));
}

// Reads [sign] digits [. or , digits] from *p; false without a digit.
bool readNumber(const char*& p, double* out) {
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  double x = 0.0;
  // Counts the digits on both sides of the mark, so "5." and ".5" are numbers while a lone "." or
  // "-" is not.
  int digits = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits) x = x * 10.0 + (*p - '0');
  if (*p == '.' || *p == ',') {
    ++p;
    double scale = 0.1;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits, scale /= 10.0) x += (*p - '0') * scale;
  }
  if (digits == 0) return false;
  *out = negative ? -x : x;
  return true;
}

// What is left after the number is blank or one of the units (case ignored).
bool onlyUnit(const char* p, const char* const* units) {
  while (*p == ' ') ++p;
  if (!*p) return true;
  for (; *units; ++units) {
    const size_t n = std::strlen(*units);
    bool same = true;
    // A text shorter than the unit mismatches at its terminating zero, which ends the loop before
    // it reads any further.
    for (size_t i = 0; same && i < n; ++i)
      same = std::tolower(static_cast<unsigned char>(p[i])) == std::tolower(static_cast<unsigned char>((*units)[i]));
    if (!same) continue;
    const char* rest = p + n;
    while (*rest == ' ') ++rest;
    if (!*rest) return true;
  }
  return false;
}

// Lower case without blanks, for comparing choice names.
void squeeze(const char* in, char* out, size_t size) {
  size_t n = 0;
  for (; *in && n + 1 < size; ++in)
    if (*in != ' ') out[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*in)));
  out[n] = 0;
}

}  // namespace

bool readOutKindOf(int index, ReadOutKind* kind) {
  // Has to precede the table lookup, which a bad index would overrun.
  if (!isPlusParameter(index)) return false;
  switch (kPlusParameters[index].kind) {
    case PlusParameterKind::kFrequency: *kind = ReadOutKind::kRate; return true;
    case PlusParameterKind::kSync: *kind = ReadOutKind::kSync; return true;
    case PlusParameterKind::kAmplitude: *kind = ReadOutKind::kAmplitude; return true;
    case PlusParameterKind::kPhase: *kind = ReadOutKind::kPhase; return true;
    case PlusParameterKind::kDepth: *kind = ReadOutKind::kDepth; return true;
    case PlusParameterKind::kSmoothing: *kind = ReadOutKind::kSmoothing; return true;
    case PlusParameterKind::kDryWet: *kind = ReadOutKind::kDryWet; return true;
    default: return false;
  }
}

void readOutText(ReadOutKind kind, float value, float syncValue, char (&text)[kReadOutTextSize]) {
  switch (kind) {
    case ReadOutKind::kRate: {
      // The free choice has no row in kNoteDivisions, hence the - 1 in the lookups.
      const int sync = choiceFromValue(syncValue, kNumSyncChoices);
      if (sync != kSyncFree) {
        std::snprintf(text, sizeof text, "%s", kNoteDivisions[sync - 1].name);
        return;
      }
      char number[CParamDisplay::kTextSize];
      gui::formatFixed2(frequencyFromValue(value), number, sizeof number);
      std::snprintf(text, sizeof text, "%.20s Hz", number);
      return;
    }
    case ReadOutKind::kSync: {
      const int sync = choiceFromValue(value, kNumSyncChoices);
      std::snprintf(text, sizeof text, "%s", sync == kSyncFree ? "Free" : kNoteDivisions[sync - 1].name);
      return;
    }
    case ReadOutKind::kPhase:
      return writeWhole(degreesFromValue(value), "\xb0", text);
    case ReadOutKind::kSmoothing:
      return writeWhole(smoothingSecondsFromValue(value) * 1000.0, " ms", text);
    case ReadOutKind::kAmplitude:
    case ReadOutKind::kDepth:
    case ReadOutKind::kDryWet:
      return writeWhole(static_cast<double>(value) * 100.0, " %", text);
  }
}

bool parseReadOut(ReadOutKind kind, const char* text, float* value) {
  if (!text || !value) return false;
  if (kind == ReadOutKind::kSync) {
    char typed[kReadOutTextSize], name[kReadOutTextSize];
    squeeze(text, typed, sizeof typed);
    for (int choice = 0; choice < kNumSyncChoices; ++choice) {
      // Both sides go through squeeze, so a typed "1/8T" and the name "1/8 T" meet as "1/8t".
      squeeze(choice == kSyncFree ? "Free" : kNoteDivisions[choice - 1].name, name, sizeof name);
      if (std::strcmp(typed, name) == 0) {
        *value = valueFromChoice(choice, kNumSyncChoices);
        return true;
      }
    }
    return false;
  }
  const char* p = text;
  double x = 0.0;
  // From here on *value is written only after the unit check has passed, so a refused text leaves
  // it as it was.
  if (!readNumber(p, &x)) return false;
  static const char* const kHz[] = {"hz", nullptr};
  static const char* const kPercent[] = {"%", nullptr};
  static const char* const kDegrees[] = {"\xb0", "deg", nullptr};
  static const char* const kMs[] = {"ms", nullptr};
  switch (kind) {
    case ReadOutKind::kRate:
      // The note name a synced rate shows is refused here: "1/8 T" reads as 1, and the "/8 T" left
      // over is not Hz. The range starts at kMinFrequency, so that rate gives 0 and kMaxFrequency
      // gives 1.
      if (!onlyUnit(p, kHz)) return false;
      *value = unitValue(x - static_cast<double>(kMinFrequency),
                         static_cast<double>(kMaxFrequency) - static_cast<double>(kMinFrequency));
      return true;
    case ReadOutKind::kPhase:
      if (!onlyUnit(p, kDegrees)) return false;
      *value = unitValue(x, 360.0);
      return true;
    case ReadOutKind::kSmoothing:
      if (!onlyUnit(p, kMs)) return false;
      *value = unitValue(x, kMaxSmoothingSeconds * 1000.0);
      return true;
    // Amplitude, depth and dry/wet; sync has already returned above.
    default:
      if (!onlyUnit(p, kPercent)) return false;
      *value = unitValue(x, 100.0);
      return true;
  }
}
