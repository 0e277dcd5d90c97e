/*
 * Turns typed text into a normalised parameter value, and a float into text of fixed width.
 * valueFromText picks its path by the parameter's kind: a waveform is matched by name, anything
 * else is read by readNumber, which leaves the pointer after the digits for onlyUnit to judge the
 * rest. The result is stored only once the whole text has been accepted. writeTruncatedNumber
 * works independently of the parsing.
 */
#include "value_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "parameters.h"

namespace valuetext {

const char* const kHertz[] = {"hz", nullptr};
const char* const kDegrees[] = {"\xb0", "\xc2\xb0", "deg", nullptr};
const char* const kPercent[] = {"%", nullptr};
const char* const kMilliseconds[] = {"ms", nullptr};

namespace {

// The cast keeps bytes above 0x7f, such as a degree sign, from reaching the C library as negative
// values, which would be undefined.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

bool readNumber(const char*& p, double* value) {
  const char* q = p;
  while (*q == ' ') ++q;
  bool negative = false;
  if (*q == '-' || *q == '+') negative = *q++ == '-';
  // The digits as a whole number and a power of ten: one division rounds them.
  constexpr int kMaxDigits = 18;  // below 2^63
  unsigned long long whole = 0;
  int digits = 0, kept = 0, scale = 0;
  for (; isDigit(*q); ++q, ++digits) {
    // Leading zeros count as digits, so "0" is a number, but use up none of the 18 kept places.
    if (kept == 0 && *q == '0') continue;
    if (kept < kMaxDigits) {
      whole = whole * 10 + static_cast<unsigned>(*q - '0');
      ++kept;
    } else {
      --scale;  // a dropped digit before the mark still counts its place
    }
  }
  if (*q == '.' || *q == ',') {
    ++q;
    for (; isDigit(*q); ++q, ++digits) {
      // Zeros right after the mark only move the scale: "0.05" ends with whole 5 and scale 2,
      // hence 5 / 100.
      if (kept == 0 && *q == '0') {
        ++scale;
        continue;
      }
      if (kept < kMaxDigits) {
        whole = whole * 10 + static_cast<unsigned>(*q - '0');
        ++kept;
        ++scale;
      }
    }
  }
  if (digits == 0) return false;
  double x = static_cast<double>(whole);
  double power = 1.0;
  for (int i = 0; i < (scale < 0 ? -scale : scale); ++i) power *= 10.0;
  x = scale < 0 ? x * power : x / power;
  *value = negative ? -x : x;
  p = q;
  return true;
}

bool onlyUnit(const char* p, const char* const* units) {
  while (*p == ' ') ++p;
  if (!*p) return true;
  for (; *units; ++units) {
    const size_t n = std::strlen(*units);
    bool same = true;
    // A text shorter than the unit mismatches at its terminator, which stops the loop before it
    // reads further.
    for (size_t i = 0; same && i < n; ++i) same = lower(p[i]) == lower((*units)[i]);
    if (!same) continue;
    const char* rest = p + n;
    while (*rest == ' ') ++rest;
    if (!*rest) return true;
  }
  return false;
}

bool sameName(const char* a, const char* b) {
  for (;;) {
    while (*a == ' ') ++a;
    while (*b == ' ') ++b;
    // Both names must end together, so "1/8" does not match "1/8T".
    if (!*a || !*b) return !*a && !*b;
    if (lower(*a++) != lower(*b++)) return false;
  }
}

}  // namespace valuetext

bool valueFromText(int index, const char* text, double* value) {
  // The index is checked before it is used to subscript kParameters.
  if (!text || !value || !isParameter(index)) return false;
  const ParameterKind kind = kParameters[index].kind;
  if (kind == ParameterKind::kWaveform) {
    for (int w = 0; w < kNumWaveforms; ++w)
      if (valuetext::sameName(text, kWaveformNames[w])) {
        *value = w / 3.0;
        return true;
      }
    return false;
  }
  const char* p = text;
  double x = 0.0;
  if (!valuetext::readNumber(p, &x)) return false;
  switch (kind) {
    case ParameterKind::kFrequency:
      if (!valuetext::onlyUnit(p, valuetext::kHertz)) return false;
      *value = (x - static_cast<double>(kMinFrequency)) /
               (static_cast<double>(kMaxFrequency) - static_cast<double>(kMinFrequency));
      return true;
    case ParameterKind::kPhase:
      if (!valuetext::onlyUnit(p, valuetext::kDegrees)) return false;
      *value = x / 360.0;
      return true;
    // A bare number is taken as it stands and a percentage is divided by 100, so "0.5" and "50 %"
    // both give 0.5.
    default: {
      static const char* const kNoUnit[] = {nullptr};
      if (valuetext::onlyUnit(p, kNoUnit))
        *value = x;
      else if (valuetext::onlyUnit(p, valuetext::kPercent))
        *value = x / 100.0;
      else
        return false;
      return true;
    }
  }
}

void writeTruncatedNumber(float value, char* text) {
  constexpr int kWidth = kTruncatedNumberWidth;
  // NaN must leave here, since converting it to long long below would be undefined.
  if (std::isnan(value)) {
    std::snprintf(text, kWidth + 1, "NaN");
    return;
  }
  if (std::isinf(value)) {
    std::snprintf(text, kWidth + 1, value < 0 ? "-inf" : "inf");
    return;
  }
  const bool negative = value < 0.0f;
  const double magnitude = std::fabs(static_cast<double>(value));
  int integerDigits = 1;
  for (double limit = 10.0; magnitude >= limit && integerDigits < 40; limit *= 10.0) ++integerDigits;
  // What the sign, integer digits and point leave over: -12.5 gets 8 - 1 - 2 - 1 = 4 and reads
  // "-12.5000", while 12345678 gets -1 and takes the exponent form "1.23e+07".
  const int fractionDigits = kWidth - (negative ? 1 : 0) - integerDigits - 1;
  if (fractionDigits < 0) {
    // Too large for fixed point in eight characters: keep the width with an exponent.
    std::snprintf(text, kWidth + 1, negative ? "%.1e" : "%.2e", static_cast<double>(value));
    return;
  }
  // A float's 24-bit mantissa times 10^k (k <= 6) needs at most 38 bits, so the
  // product is exact in double and floor() cuts the digits of the exact value.
  static const double kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const double scaled = std::floor(magnitude * kPow10[fractionDigits]);
  const long long whole = static_cast<long long>(scaled);
  const long long divisor = static_cast<long long>(kPow10[fractionDigits]);
  char digits[48];
  int length = std::snprintf(digits, sizeof(digits), "%s%lld.", negative ? "-" : "", whole / divisor);
  // The padding keeps zeros after the point: 1.05f scales to 1049999, whose remainder 49999 must
  // print as "049999".
  if (fractionDigits > 0)
    std::snprintf(digits + length, sizeof(digits) - length, "%0*lld", fractionDigits, whole % divisor);
  // The pieces add up to exactly kWidth characters, so the terminator is set separately and text
  // needs room for nine.
  std::memcpy(text, digits, kWidth);
  text[kWidth] = 0;
}
