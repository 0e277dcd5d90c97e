// Where the Orbivane editor's controls sit: the control table in drawing
// order, read by the editor and by the skin generator, which draws the tracks
// and read-out fields under them. Sliders and selectors take their size from
// their bitmaps; read-outs are kReadOutWidth x kReadOutHeight.
#pragma once

#include <cstdint>

#include "parameter_index.h"

namespace editorlayout {

// The skin's bitmaps, the one list of them: constant, resource ID, and file
// resources/bitmaps/<ID>_<name>.bmp (the build reads these lines for the
// resource script and the embedded table).
#define ORBIVANE_SKIN_BITMAPS(X)           \
  X(kTrackBitmap, 101, track)              \
  X(kHandleBitmap, 102, handle)            \
  X(kPhaseTrackBitmap, 103, phase_track)   \
  X(kBackgroundBitmap, 104, background)    \
  X(kDryWetTrackBitmap, 105, drywet_track) \
  X(kSwitchBitmap, 106, waveform_switch)   \
  X(kPhaseHandleBitmap, 108, phase_handle)

namespace skin {
#define ORBIVANE_SKIN_ID(constant, id, name) constant = id,
enum SkinBitmap : int32_t { ORBIVANE_SKIN_BITMAPS(ORBIVANE_SKIN_ID) };
#undef ORBIVANE_SKIN_ID

struct SkinBitmapFile {
  SkinBitmap id;
  const char* file;
};
#define ORBIVANE_SKIN_FILE(constant, id, name) {constant, #id "_" #name ".bmp"},
constexpr SkinBitmapFile kSkinBitmapFiles[] = {ORBIVANE_SKIN_BITMAPS(ORBIVANE_SKIN_FILE)};
#undef ORBIVANE_SKIN_FILE
}  // namespace skin

enum class Kind {
  kLfoSlider,       // horizontal, track bitmap 101, handle 102
  kReadOut,         // text of the parameter's value
  kPhaseSlider,     // horizontal, track 103, handle 108
  kWaveformSwitch,  // vertical switch, strip 106 of kWaveformPositions bands
  kDryWetSlider,    // vertical, track 105, handle 102
};

// How a read-out writes its value.
enum class Text {
  kNone,       // not a read-out
  kValue,      // the toolkit's float2string of the normalised value
  kFrequency,  // the LFO rate in Hz with two decimals
};

struct Row {
  ParameterIndex parameter;
  Kind kind;
  int32_t left, top;  // px in the panel
  Text text;
};

constexpr int32_t kPanelWidth = 695;   // px
constexpr int32_t kPanelHeight = 249;  // px
constexpr int32_t kReadOutWidth = 30;  // px
constexpr int32_t kReadOutHeight = 20;  // px
constexpr int32_t kWaveformPositions = 4;

constexpr Row kRows[] = {
    {kFrequency1, Kind::kLfoSlider, 132, 58, Text::kNone},
    {kAmplitude1, Kind::kLfoSlider, 132, 84, Text::kNone},
    {kFrequency2, Kind::kLfoSlider, 132, 123, Text::kNone},
    {kAmplitude2, Kind::kLfoSlider, 132, 149, Text::kNone},
    {kFrequency3, Kind::kLfoSlider, 132, 188, Text::kNone},
    {kAmplitude3, Kind::kLfoSlider, 132, 214, Text::kNone},
    {kFrequency1, Kind::kReadOut, 606, 53, Text::kFrequency},
    {kAmplitude1, Kind::kReadOut, 606, 79, Text::kValue},
    {kFrequency2, Kind::kReadOut, 606, 119, Text::kFrequency},
    {kAmplitude2, Kind::kReadOut, 606, 144, Text::kValue},
    {kFrequency3, Kind::kReadOut, 606, 184, Text::kFrequency},
    {kAmplitude3, Kind::kReadOut, 606, 209, Text::kValue},
    {kPhase1, Kind::kPhaseSlider, 61, 55, Text::kNone},
    {kPhase2, Kind::kPhaseSlider, 61, 120, Text::kNone},
    {kPhase3, Kind::kPhaseSlider, 61, 185, Text::kNone},
    {kWaveform1, Kind::kWaveformSwitch, 16, 52, Text::kNone},
    {kWaveform2, Kind::kWaveformSwitch, 16, 116, Text::kNone},
    {kWaveform3, Kind::kWaveformSwitch, 16, 181, Text::kNone},
    {kDryWet, Kind::kDryWetSlider, 654, 55, Text::kNone},
    {kDryWet, Kind::kReadOut, 645, 209, Text::kValue},
};
constexpr int kNumRows = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// Every parameter has its control, and a read-out only beside a slider.
constexpr bool everyParameterPlaced() {
  for (int p = 0; p < kNumParams; ++p) {
    int controls = 0;
    for (const Row& row : kRows)
      if (row.parameter == p && row.kind != Kind::kReadOut) ++controls;
    if (controls != 1) return false;
  }
  for (const Row& row : kRows)
    if ((row.kind == Kind::kReadOut) != (row.text != Text::kNone)) return false;
  return true;
}
static_assert(kNumRows == 20 && everyParameterPlaced(), "one control per parameter");

}  // namespace editorlayout
