// Where everything of the Plus editor sits, in px at 100 %; the editor and the
// skin generator both read this one table, and each size multiplies it.
// A box is scaled by its origin and its size, so a control keeps the size of
// the bitmap drawn for it at every scale.
#pragma once

#include <cmath>
#include <cstdint>

namespace pluslayout {

struct Box {
  int32_t left, top, width, height;  // px
};

constexpr int kNumScales = 3;
constexpr int kScalePercent[kNumScales] = {100, 150, 200};
constexpr int kDefaultScaleIndex = 0;

// The index of a size in kScalePercent, or -1 for a size the editor does not offer.
constexpr int scaleIndexOf(int percent) {
  for (int i = 0; i < kNumScales; ++i)
    if (kScalePercent[i] == percent) return i;
  return -1;
}

// The offered size nearest to a host's UI scale factor (1.0 for 100 %);
// 0 for a factor that is no scale at all.
inline int nearestScalePercent(double factor) {
  if (!(factor > 0.0 && factor < 100.0)) return 0;
  int best = kScalePercent[0];
  for (int percent : kScalePercent)
    if (std::fabs(factor * 100.0 - percent) < std::fabs(factor * 100.0 - best)) best = percent;
  return best;
}

// px at 100 % to px at `percent`, halves rounded up.
constexpr int32_t scaled(int32_t px, int percent) { return (px * percent + 50) / 100; }
constexpr Box scaled(const Box& b, int percent) {
  return Box{scaled(b.left, percent), scaled(b.top, percent), scaled(b.width, percent), scaled(b.height, percent)};
}
// A font's em size at `percent`, px.
constexpr float scaledEm(float emPx, int percent) { return emPx * static_cast<float>(percent) / 100.0f; }

constexpr int32_t kWidth = 760;   // px at 100 %
constexpr int32_t kHeight = 420;  // px at 100 %

// The panel: white surround, black title bar, red field (the classic's house colours).
constexpr Box kTitleBar = {7, 10, 746, 24};
constexpr Box kField = {7, 41, 746, 372};

constexpr float kTitleEm = 13.0f;    // px
constexpr float kLabelEm = 11.0f;    // px, control labels
constexpr float kReadOutEm = 12.0f;  // px, the read-outs' values
constexpr float kSwitchEm = 11.0f;   // px, the selectors' labels (bold, in the bitmaps)

constexpr Box kTitle = {15, 10, 180, 24};
// The size selector sits in the top left quarter, so it stays in reach
// inside a host window that kept the 100 % size.
constexpr Box kSizeSwitch = {200, 15, 132, 14};
constexpr Box kProgramName = {400, 10, 345, 24};

// Per LFO row: the selector, the shape picture, then four labelled sliders
// with read-outs.
constexpr int32_t kLfoRowTop[3] = {48, 130, 212};
constexpr Box kLfoLabel = {16, 0, 120, 14};   // top relative to the row
constexpr Box kWaveformSwitch = {16, 18, 34, 53};
constexpr int32_t kWaveformCellRows = 13;     // pitch of the selector's cells, dividing line included
constexpr Box kShapePicture = {56, 18, 84, 53};
constexpr int32_t kLfoSliderRowTop[4] = {2, 21, 40, 59};  // relative to the row
constexpr Box kLfoSliderLabel = {150, 0, 58, 16};          // top relative to the slider row
constexpr Box kLfoTrack = {210, 2, 240, 11};
constexpr Box kLfoReadOut = {458, 0, 64, 16};
constexpr Box kHandle = {0, 0, 11, 11};

// The global column.
constexpr int32_t kGlobalSliderTop[3] = {50, 69, 88};  // Depth, Smoothing, Dry/Wet
constexpr Box kGlobalLabel = {536, 0, 60, 16};
constexpr Box kGlobalTrack = {598, 2, 80, 11};
constexpr Box kGlobalReadOut = {684, 0, 60, 16};
constexpr Box kPanLawLabel = {536, 112, 120, 14};
constexpr Box kPanLawSwitch = {536, 128, 208, 61};
constexpr int32_t kPanLawCellRows = 15;
constexpr Box kInputLabel = {536, 200, 120, 14};
constexpr Box kInputSwitch = {536, 216, 208, 16};

// The motion display and the three LFO curves beside it.
constexpr Box kMotionLabel = {16, 296, 300, 14};
constexpr Box kMotion = {16, 312, 544, 94};
constexpr Box kCurvesLabel = {572, 296, 172, 14};
constexpr Box kCurves = {572, 312, 172, 94};
constexpr double kMotionSeconds = 4.0;  // s of history across the display

// Labels the selectors' bitmaps show, top to bottom or left to right; the pan
// law and input selectors show the parameter table's choice names.
constexpr const char* kWaveformLabels[4] = {"Sin", "Rect", "Tri", "Exp"};
constexpr const char* kSizeLabels[kNumScales] = {"100 %", "150 %", "200 %"};

// Resource IDs of the skin bitmaps at each scale: kFirstBitmap + 20 * scale
// index + the piece.
enum Piece : int32_t {
  kLfoTrackPiece = 0,
  kHandlePiece,
  kWaveformSwitchPiece,
  kGlobalTrackPiece,
  kPanLawSwitchPiece,
  kInputSwitchPiece,
  kSizeSwitchPiece,
  kNumPieces
};
constexpr int32_t kFirstBitmap = 300;
constexpr int32_t bitmapId(int scaleIndex, Piece piece) { return kFirstBitmap + 20 * scaleIndex + piece; }

}  // namespace pluslayout
