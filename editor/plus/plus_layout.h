// Where everything of the Plus editor sits, in px at 100 %; the editor and the
// skin generator both read this one table, and each size multiplies it.
// A box is scaled by its origin and its size, so a control keeps the size of
// the bitmap drawn for it at every scale.
#pragma once

#include <cmath>
#include <cstdint>

#include "editor_scales.h"

namespace pluslayout {

struct Box {
  int32_t left, top, width, height;  // px
};

// The sizes are the chunk's (editor_scales.h), under the layout's names.
constexpr int kNumScales = kNumEditorScales;
inline constexpr const int (&kScalePercent)[kNumScales] = kEditorScales;
constexpr int kDefaultScaleIndex = kDefaultEditorScaleIndex;
constexpr int scaleIndexOf(int percent) { return editorScaleIndex(percent); }
inline int nearestScalePercent(double factor) { return nearestEditorScale(factor); }

// px at 100 % to px at `percent`, halves rounded up.
constexpr int32_t scaled(int32_t px, int percent) { return (px * percent + 50) / 100; }
constexpr Box scaled(const Box& b, int percent) {
  return Box{scaled(b.left, percent), scaled(b.top, percent), scaled(b.width, percent), scaled(b.height, percent)};
}
// A font's em size at `percent`, px.
constexpr float scaledEm(float emPx, int percent) { return emPx * static_cast<float>(percent) / 100.0f; }

constexpr int32_t kWidth = 760;   // px at 100 %
constexpr int32_t kHeight = 420;  // px at 100 %

// The grid: 4 px steps; panels 12 px in from the window, 8 px apart, their
// contents 12 px in from their edges.
constexpr int32_t kMargin = 12;
constexpr int32_t kGap = 8;
constexpr int32_t kPadding = 12;

// One typeface (Liberation Sans) at a few sizes, px em at 100 %.
constexpr float kTitleEm = 14.0f;    // the title
constexpr float kHeadingEm = 13.0f;  // the panels' headings, the program name
constexpr float kLabelEm = 11.0f;    // control labels, buttons, tooltips, the menu
constexpr float kReadOutEm = 11.0f;  // the read-outs' values
constexpr float kSwitchEm = 11.0f;   // the selectors' labels (bold, in the bitmaps)

// The preset bar along the top, on the window's colour.
constexpr Box kBar = {0, 0, kWidth, 40};
constexpr Box kTitle = {12, 8, 112, 24};
// The size selector sits in the top left quarter, so it stays in reach
// inside a host window that kept the 100 % size.
constexpr Box kSizeSwitch = {128, 12, 132, 16};
constexpr Box kPreviousButton = {288, 8, 22, 24};
constexpr Box kProgramName = {312, 8, 212, 24};  // a click opens the menu, a double-click renames
constexpr Box kNextButton = {526, 8, 22, 24};
constexpr Box kCompareA = {560, 8, 32, 24};
constexpr Box kCompareB = {592, 8, 32, 24};
constexpr Box kUndoButton = {636, 8, 54, 24};
constexpr Box kRedoButton = {694, 8, 54, 24};
constexpr int32_t kMenuRow = 18;  // px, one line of the program menu
constexpr Box kMenu = {312, 34, 212, 0};  // its height follows its lines
// Over the program's controls while a save asks for a name or whether to
// replace, or a message about a preset shows.
constexpr Box kPrompt = {272, 8, 476, 24};

// The panels: Motion and Output above, the three LFOs below in a row.
constexpr Box kMotionPanel = {12, 44, 488, 184};
constexpr Box kOutputPanel = {508, 44, 240, 184};
constexpr int32_t kLfoPanelLeft[3] = {12, 260, 508};
constexpr Box kLfoPanel = {0, 236, 240, 176};  // left from kLfoPanelLeft
constexpr int32_t kHeadingHeight = 16;
constexpr int32_t kHeadingTop = 6;  // px below a panel's top edge

// Motion: the summed position over the last seconds, and the three LFOs
// over one cycle each in their colours.
constexpr Box kMotion = {24, 68, 344, 104};
constexpr Box kMeters = {24, 180, 344, 36};  // the mono check and the correlation, under the motion
constexpr Box kCurvesLabel = {376, 50, 112, 16};
constexpr Box kCurves = {376, 68, 112, 148};
constexpr double kMotionSeconds = 4.0;  // s of history across the display

// Output has two pages, chosen by the selector in its heading's place: the
// output (three sliders, the pan law and input selectors) and the mix
// safety (Bass Mono and its mode, the pan mode, Max Delay, Transient Hold).
constexpr Box kPageSwitch = {520, 50, 112, 16};
constexpr int kNumPages = 2;
constexpr const char* kPageLabels[kNumPages] = {"Output", "Mix"};
enum Page { kOutputPage = 0, kMixPage };
// Output: three sliders, then the pan law and input selectors.
constexpr int32_t kGlobalSliderTop[3] = {70, 90, 110};  // Depth, Smoothing, Dry/Wet
constexpr Box kGlobalLabel = {520, 0, 60, 16};
constexpr Box kGlobalTrack = {584, 2, 92, 12};
constexpr Box kGlobalReadOut = {680, 0, 56, 16};
constexpr Box kPanLawLabel = {520, 136, 60, 14};
constexpr Box kPanLawSwitch = {584, 136, 152, 57};
constexpr int32_t kPanLawCellRows = 14;
constexpr Box kInputLabel = {520, 199, 60, 16};
constexpr Box kInputSwitch = {584, 199, 152, 16};
// The mix page: its sliders in the Output rows' columns, the two selectors between.
constexpr int32_t kMixSliderTop[3] = {70, 168, 188};  // Bass Mono, Max Delay, Transient Hold
constexpr Box kBassModeLabel = {520, 92, 60, 16};
constexpr Box kBassModeSwitch = {584, 92, 152, 16};
constexpr Box kPanModeLabel = {520, 118, 60, 14};
constexpr Box kPanModeSwitch = {584, 118, 152, 43};
constexpr int32_t kPanModeCellRows = 14;

// Per LFO panel, left relative to kLfoPanelLeft, top to kLfoPanel's top:
// the shape picture (drag it across to move the phase), the waveform
// selector, then four labelled sliders with read-outs.
constexpr Box kShapePicture = {12, 26, 216, 44};
constexpr Box kWaveformSwitch = {12, 74, 216, 16};
constexpr int32_t kLfoSliderRowTop[4] = {96, 114, 132, 150};
constexpr Box kLfoSliderLabel = {12, 0, 54, 16};  // top relative to the slider row
constexpr Box kLfoTrack = {68, 2, 104, 12};
constexpr Box kLfoReadOut = {176, 0, 52, 16};
constexpr Box kHandle = {0, 0, 12, 12};
// The groove inside a track bitmap, relative to it; the sliders fill it up
// to the handle in their group's accent.
constexpr int32_t kGrooveTop = 4, kGrooveHeight = 4;

// A box of LFO `lfo`'s panel in window coordinates at 100 %.
constexpr Box inLfoPanel(const Box& b, int lfo, int32_t dy = 0) {
  return Box{kLfoPanelLeft[lfo] + b.left, kLfoPanel.top + b.top + dy, b.width, b.height};
}

// Labels the selectors' bitmaps show, left to right or top to bottom; the
// pan law and input selectors show the parameter table's choice names.
constexpr const char* kWaveformLabels[4] = {"Sine", "Rect", "Tri", "Exp"};
constexpr const char* kSizeLabels[kNumScales] = {"100 %", "150 %", "200 %"};

// Resource IDs of the skin bitmaps at each scale: kFirstBitmap + 20 * scale
// index + the piece.
enum Piece : int32_t {
  kLfoTrackPiece = 0,
  kHandlePiece,
  kWaveformSwitchPiece,  // LFO 1's; LFO 2's and 3's follow, lit in their accents
  kWaveformSwitch2Piece,
  kWaveformSwitch3Piece,
  kGlobalTrackPiece,
  kPanLawSwitchPiece,
  kInputSwitchPiece,
  kSizeSwitchPiece,
  kPageSwitchPiece,
  kBassModeSwitchPiece,
  kPanModeSwitchPiece,
  kNumPieces
};
constexpr int32_t kFirstBitmap = 300;
constexpr int32_t bitmapId(int scaleIndex, Piece piece) { return kFirstBitmap + 20 * scaleIndex + piece; }

}  // namespace pluslayout
