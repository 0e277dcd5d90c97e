// The Plus editor's colours, as docs/design.md lists them: a dark, low-glare
// theme, one accent per LFO. The editor draws with them and the skin
// generator draws the bitmaps from them.
#pragma once

#include <cstdint>

namespace plustheme {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kWindow = {18, 20, 25};       // behind everything, the preset bar
constexpr Rgb kPanel = {28, 32, 40};        // the grouped panels
constexpr Rgb kPanelEdge = {44, 50, 62};    // their 1 px edge, grid lines, groove edges
constexpr Rgb kWell = {14, 16, 20};         // displays and slider grooves
constexpr Rgb kGuide = {48, 54, 66};        // a display's centre line
constexpr Rgb kCell = {36, 41, 50};         // buttons, unlit selector cells, read-outs
constexpr Rgb kCellHover = {48, 55, 67};    // a button under the mouse
constexpr Rgb kCellPressed = {62, 70, 85};  // a button held down
constexpr Rgb kText = {228, 231, 236};      // values, headings, lit texts
constexpr Rgb kTextDim = {160, 169, 184};   // labels, unlit selector texts
constexpr Rgb kTextDisabled = {138, 147, 162};  // a button or menu line that does nothing now
constexpr Rgb kTextOnLit = {14, 16, 20};    // text on a lit cell or an accent
constexpr Rgb kLit = {213, 218, 225};       // a lit cell of the Output selectors, the handles
constexpr Rgb kHover = {96, 106, 122};      // the outline of a control under the mouse
constexpr Rgb kFocus = {228, 231, 236};     // the outline of the control the keys move
constexpr Rgb kMotion = {240, 242, 246};    // the summed position's trace
constexpr Rgb kOutOfPhase = {255, 107, 107};  // the correlation meter below 0
constexpr Rgb kKey = {255, 0, 255};         // the handles' transparent colour

// One accent per LFO: its heading, its selector's lit cell, its sliders'
// fill, its shape picture and its curve in the cycles display.
constexpr Rgb kLfoAccent[3] = {{92, 200, 255}, {255, 180, 84}, {199, 146, 234}};
// Each LFO's trace behind the summed position: its accent, 70 % over the well.
constexpr Rgb kLfoTrace[3] = {{69, 145, 185}, {183, 131, 65}, {144, 107, 170}};
// The accent of the Motion and Output groups.
constexpr Rgb kOutputAccent = kLit;

// Every pair of text and background colour the editor draws; each must
// reach a contrast ratio of 4.5:1.
struct TextPair {
  const char* what;
  Rgb text, back;
};
constexpr TextPair kTextPairs[] = {
    {"title", kText, kWindow},
    {"program name", kText, kCell},
    {"program name being typed", kTextOnLit, kLit},
    {"heading, value", kText, kPanel},
    {"label", kTextDim, kPanel},
    {"read-out", kText, kCell},
    {"read-out being typed", kCell, kText},
    {"button", kText, kCell},
    {"button under the mouse", kText, kCellHover},
    {"button held", kText, kCellPressed},
    {"disabled button", kTextDisabled, kCell},
    {"unlit selector cell", kTextDim, kCell},
    {"lit selector cell", kTextOnLit, kLit},
    {"LFO 1 heading", kLfoAccent[0], kPanel},
    {"LFO 2 heading", kLfoAccent[1], kPanel},
    {"LFO 3 heading", kLfoAccent[2], kPanel},
    {"LFO 1 lit waveform", kTextOnLit, kLfoAccent[0]},
    {"LFO 2 lit waveform", kTextOnLit, kLfoAccent[1]},
    {"LFO 3 lit waveform", kTextOnLit, kLfoAccent[2]},
    {"display letters", kTextDim, kWell},
    {"tooltip", kText, kCellPressed},
    {"menu item", kText, kCell},
    {"menu item under the mouse", kTextOnLit, kLit},
    {"preset bar's question or message", kText, kWindow},
    {"preset name's label", kTextDim, kWindow},
};

}  // namespace plustheme
