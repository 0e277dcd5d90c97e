// Values as people write them: a number in the unit a parameter is shown in,
// or a choice's name; and the classic edition's text-to-value built on it.
#pragma once

namespace valuetext {

// Reads [blanks][sign] digits [. or , digits] from p, moving p past it, the
// digits taken as one decimal fraction (correctly rounded up to 15
// significant digits, whatever the locale); false, p unmoved, without a digit.
bool readNumber(const char*& p, double* value);

// Whether what is left is blank, or one of `units` (letter case ignored) with
// blanks around it; `units` ends with a null.
bool onlyUnit(const char* p, const char* const* units);

// Whether two names are the same, blanks and letter case ignored ("1/8t" is "1/8 T").
bool sameName(const char* a, const char* b);

// The units a person may write, null-terminated lists. Degrees as the
// editors' texts have them (Latin-1) and as a terminal sends them (UTF-8).
extern const char* const kHertz[];
extern const char* const kDegrees[];
extern const char* const kPercent[];
extern const char* const kMilliseconds[];

}  // namespace valuetext

// The classic's text-to-value for parameter 0 .. 12: a frequency in Hz, a
// phase in degrees, an amplitude or Dry/Wet from 0 to 1 or in %, each with
// or without its unit; a waveform by its name. *value is the normalised
// value, not clamped: outside 0..1 for a text beyond the range. False, with
// *value untouched, for a text that means no value of the parameter.
bool valueFromText(int index, const char* text, double* value);

// A number in eight characters and the zero, the fractional digits cut off
// the float's exact binary value (0.35f, stored as 0.3499999940, reads
// 0.349999); too large for fixed point: with an exponent. NaN, "inf", "-inf".
constexpr int kTruncatedNumberWidth = 8;
void writeTruncatedNumber(float value, char* text);
