/*
 * Turns the text of a --set argument into a normalised parameter value and prints the listing that
 * tells users what such text may be. Both paths first classify the effect by unique ID and
 * parameter count; the edition then picks the table and the text parser, and an effect that
 * matches neither takes bare numbers only. parseSetting tries the text as a plain number and turns
 * to the edition's parser only when that fails. valueForms words both the error messages and the
 * listing's last column, so the two agree.
 */
#include "parameter_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "parameters.h"
#include "plus_parameters.h"
#include "value_text.h"

namespace values {

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Strips spaces only, not tabs. " 5 Hz " has its first other character at 1 and its last at 4, so
// four characters are kept: "5 Hz".
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number strtod reads whole and finite: the normalised value.
bool bareNumber(const std::string& text, double* value) {
  // Without this test strtod would stop at once on the terminator, and empty text would pass as
  // the number 0.
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // "0.5 Hz" stops strtod at the space and is left for the unit parser; "nan", "inf" and an
  // overflowing "1e999" fail isfinite. *value is overwritten even when the answer is false.
  return *end == '\0' && std::isfinite(*value);
}

// The Plus table holds the classic's thirteen rows too.
PlusParameterKind kindOf(Edition edition, int index) {
  // The cast needs both kind enums to number the shared kinds alike. The index is not checked
  // here, so callers make sure of it first.
  return edition == Edition::kClassic ? static_cast<PlusParameterKind>(kParameters[index].kind)
                                      : kPlusParameters[index].kind;
}

bool knows(Edition edition, int index) {
  return (edition == Edition::kClassic && isParameter(index)) || (edition == Edition::kPlus && isPlusParameter(index));
}

// Whatever is not kClassic goes to the Plus parser, so kOther has to be turned away before the
// call, as parseSetting does.
bool valueFromEditionText(Edition edition, int index, const char* text, double* value) {
  return edition == Edition::kClassic ? valueFromText(index, text, value) : plusValueFromText(index, text, value);
}

// The range a value in its unit may have, for choices none.
std::string unitRange(Edition edition, int index) {
  switch (kindOf(edition, index)) {
    case PlusParameterKind::kFrequency: return "0.01 to 5 Hz";
    case PlusParameterKind::kPhase: return "0 to 360 deg";
    case PlusParameterKind::kSmoothing: return "0 to 500 ms";
    case PlusParameterKind::kCrossover: return "40 to 400 Hz, below 40 Hz off";
    case PlusParameterKind::kMaxDelay: return "0.1 to 1 ms";
    case PlusParameterKind::kHold: return "0 to 50 ms";
    case PlusParameterKind::kAmplitude:
    case PlusParameterKind::kDepth:
    case PlusParameterKind::kDryWet: return "0 to 100 %";
    default: return "";
  }
}

}  // namespace

// The count must match as well as the ID: an effect with a familiar ID but another number of
// parameters becomes kOther, which keeps its indices away from the tables.
Edition editionOf(const AEffect* effect) {
  if (effect->uniqueID == fourCharCode('O', 'r', 'b', 'V') && effect->numParams == kNumParams) return Edition::kClassic;
  if (effect->uniqueID == fourCharCode('O', 'r', 'b', 'P') && effect->numParams == kNumPlusParams) return Edition::kPlus;
  return Edition::kOther;
}

std::string valueForms(Edition edition, int index) {
  if (!knows(edition, index)) return "";
  const std::string range = unitRange(edition, index);
  if (!range.empty()) return range;
  std::string names;
  // A null name ends the choices. The Plus lookup serves the classic too, because its rows are
  // shared.
  for (int choice = 0; const char* name = plusChoiceName(index, choice); ++choice)
    names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

bool parseSetting(vsthost::Plugin& plugin, const std::string& text, vsthost::ParameterSetting* setting,
                  std::string* error) {
  // Splitting at the last '=' lets a parameter name contain one: "A=B=0.5" sets "A=B" to 0.5.
  const size_t equals = text.find_last_of('=');
  if (equals == std::string::npos) {
    *error = "bad --set " + quoted(text) + ": expected NAME=VALUE";
    return false;
  }
  const std::string name = text.substr(0, equals);
  const std::string valueText = trimmed(text.substr(equals + 1));
  const VstInt32 index = vsthost::parameterIndex(plugin, name);
  if (index < 0) {
    *error = "unknown parameter " + quoted(name) + " (--list shows them)";
    return false;
  }
  const Edition edition = editionOf(plugin.effect());
  const std::string forms = valueForms(edition, index);
  const std::string about = "value " + quoted(valueText) + " for " + quoted(name);
  double value = 0.0;
  if (bareNumber(valueText, &value)) {
    // A bare number is never read in the parameter's unit: "5" is refused for a frequency, while
    // "5 Hz" fails bareNumber and reaches the edition's parser.
    if (value < 0.0 || value > 1.0) {
      *error = about + " is outside 0 to 1" +
               (forms.empty() ? "" : unitRange(edition, index).empty()
                                         ? " (a bare number is normalised; or name one of " + forms + ")"
                                         : " (a bare number is normalised; with its unit, " + forms + ")");
      return false;
    }
  } else if (edition == Edition::kOther) {
    *error = about + " is not a number";
    return false;
  } else if (!valueFromEditionText(edition, index, valueText.c_str(), &value)) {
    *error = about + " is not a number from 0 to 1, nor " +
             (unitRange(edition, index).empty() ? "one of " + forms : forms);
    return false;
  } else if (!(value >= 0.0 && value <= 1.0)) {
    *error = about + " is outside " + forms;
    // The edition's parser accepted the text but its result is not normalised. The negated test
    // also refuses NaN, which a pair of < and > tests would let through.
    return false;
  }
  *setting = {index, static_cast<float>(value)};
  return true;
}

void printListing(const vsthost::Module& module, vsthost::Plugin& plugin, std::ostream& out) {
  const AEffect* effect = plugin.effect();
  const Edition edition = editionOf(effect);
  std::vector<std::string> names, texts;
  for (VstInt32 i = 0; i < effect->numParams; ++i) {
    names.push_back(plugin.paramName(i));
    const std::string label = plugin.paramLabel(i);
    texts.push_back(plugin.paramDisplay(i) + (label.empty() ? "" : " " + label));
  }
  // The starting widths are those of the headings "name" and "as text", so the columns never get
  // narrower than their titles.
  size_t nameWidth = 4, textWidth = 7;
  for (const std::string& n : names) nameWidth = std::max(nameWidth, n.size());
  for (const std::string& t : texts) textWidth = std::max(textWidth, t.size());
  char line[512];
  out << plugin.effectName() << ", program " << plugin.program() + 1 << " \"" << plugin.programName() << "\"\n\n";
  std::snprintf(line, sizeof(line), "%5s  %-*s  %-8s  %-*s  %s\n", "index", static_cast<int>(nameWidth), "name",
                "value", static_cast<int>(textWidth), "as text", edition == Edition::kOther ? "" : "--set also takes");
  out << line;
  for (VstInt32 i = 0; i < effect->numParams; ++i) {
    const size_t at = static_cast<size_t>(i);
    std::snprintf(line, sizeof(line), "%5d  %-*s  %-8.6f  %-*s  %s", static_cast<int>(i),
                  static_cast<int>(nameWidth), names[at].c_str(), static_cast<double>(plugin.getParameter(i)),
                  static_cast<int>(textWidth), texts[at].c_str(), valueForms(edition, i).c_str());
    std::string row = line;
    // Padding leaves trailing spaces when the last column is blank, as it is for kOther.
    row.erase(row.find_last_not_of(' ') + 1);
    out << row << "\n";
  }
  out << "\nprograms:\n";
  const VstInt32 current = plugin.program();
  std::string error;
  std::unique_ptr<vsthost::Plugin> scratch = vsthost::Plugin::create(module, vsthost::HostOptions(), &error);
  if (!scratch) return;
  // The scratch instance is opened before its programs are switched and closed after the loop;
  // `plugin` is only asked for its current program.
  scratch->dispatch(effOpen);
  for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
    scratch->setProgram(p);
    std::snprintf(line, sizeof(line), "%5d  %s%s\n", static_cast<int>(p) + 1, scratch->programName().c_str(),
                  p == current ? "  (current)" : "");
    out << line;
  }
  scratch->close();
}

}  // namespace values
