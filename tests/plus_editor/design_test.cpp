// The Plus editor's design as docs/design.md writes it down: every colour
// of its table is the theme's, every pair of text and background colour the
// editor draws reaches 4.5:1, and the page gives each pair's ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "plus_theme.h"

namespace {

using plustheme::Rgb;

// WCAG 2's relative luminance of an sRGB colour, and the contrast ratio.
double luminance(const Rgb& c) {
  auto channel = [](uint8_t v) {
    const double s = v / 255.0;
    // sRGB's transfer curve undone: a linear piece near black, a power curve above it. For 118, s
    // is 0.4627 and the result about 0.181.
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(const Rgb& a, const Rgb& b) {
  const double la = luminance(a), lb = luminance(b);
  // Taking the larger luminance on top makes the order of the arguments irrelevant and the ratio
  // at least 1. The 0.05 also keeps black from dividing by zero: white on black is 1.05 / 0.05 =
  // 21.
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

std::string hex(const Rgb& c) {
  // Exactly "#RRGGBB" and its terminator. The digits are upper case, and the page is searched for
  // them case-sensitively.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

std::string designPage() {
  // A file that cannot be opened gives an empty string, not an error, so callers have to check for
  // it.
  std::ifstream in(ORBIVANE_DOCS_DIR "/design.md");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::map<std::string, Rgb>& themeColours() {
  using namespace plustheme;
  // The keys are the names as the page's table spells them. A theme colour left out here is not
  // looked for in the page.
  static const std::map<std::string, Rgb> colours = {
      {"kWindow", kWindow},       {"kPanel", kPanel},
      {"kPanelEdge", kPanelEdge}, {"kWell", kWell},
      {"kGuide", kGuide},         {"kCell", kCell},
      {"kCellHover", kCellHover}, {"kCellPressed", kCellPressed},
      {"kText", kText},           {"kTextDim", kTextDim},
      {"kTextDisabled", kTextDisabled}, {"kTextOnLit", kTextOnLit},
      {"kLit", kLit},             {"kHover", kHover},
      {"kFocus", kFocus},         {"kMotion", kMotion},
      {"kKey", kKey},             {"kOutOfPhase", kOutOfPhase}, {"kLfoAccent[0]", kLfoAccent[0]},
      {"kLfoAccent[1]", kLfoAccent[1]}, {"kLfoAccent[2]", kLfoAccent[2]},
      {"kLfoTrace[0]", kLfoTrace[0]},   {"kLfoTrace[1]", kLfoTrace[1]},
      {"kLfoTrace[2]", kLfoTrace[2]},
  };
  return colours;
}

TEST(Design, ThePagesColoursAreTheThemes) {
  const std::string page = designPage();
  ASSERT_FALSE(page.empty()) << "cannot read " ORBIVANE_DOCS_DIR "/design.md";
  for (const auto& [name, colour] : themeColours())
    EXPECT_NE(page.find("| `" + name + "` | `" + hex(colour) + "` |"), std::string::npos)
        << name << " " << hex(colour) << " is not in the page's colour table";
}

TEST(Design, EveryTextColourReachesFourAndAHalfToOneOnItsBackground) {
  const std::string page = designPage();
  // Known values: black on white is 21:1, #767676 on white 4.54:1.
  EXPECT_NEAR(contrast(Rgb{0, 0, 0}, Rgb{255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(contrast(Rgb{118, 118, 118}, Rgb{255, 255, 255}), 4.54, 0.01);
  for (const plustheme::TextPair& pair : plustheme::kTextPairs) {
    const double ratio = contrast(pair.text, pair.back);
    // Tests the unrounded ratio: 4.496 fails here although the page would show it as 4.50.
    EXPECT_GE(ratio, 4.5) << pair.what;
    char row[160];
    // Stops at the parenthesis, so what the page writes inside it is free.
    std::snprintf(row, sizeof row, "| %s | `%s` (", pair.what, hex(pair.text).c_str());
    const std::string back = "| `" + hex(pair.back) + "` (";
    char end[16];
    std::snprintf(end, sizeof end, ") | %.2f |", ratio);
    const size_t at = page.find(row);
    const size_t line = page.find('\n', at);
    // Only this row's text is searched, so another pair's background or ratio cannot match.
    // Without the guard, substr would throw when the row is absent.
    const std::string found = at == std::string::npos ? "" : page.substr(at, line - at);
    EXPECT_NE(found.find(back), std::string::npos) << pair.what << ": background " << hex(pair.back);
    EXPECT_NE(found.find(end), std::string::npos) << pair.what << ": ratio";
    EXPECT_NE(page.find(row), std::string::npos) << "the page lacks the row of " << pair.what;
  }
}

}  // namespace
