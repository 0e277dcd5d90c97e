// The sizes the Plus editor is offered in, as saved in its chunk, and the rule
// that picks one for a host's UI scale factor.
#pragma once

#include <cmath>

constexpr int kNumEditorScales = 3;
inline constexpr int kEditorScales[kNumEditorScales] = {100, 150, 200};  // %
constexpr int kDefaultEditorScaleIndex = 0;

// The index of a size in kEditorScales, or -1 for a size not offered.
constexpr int editorScaleIndex(int percent) {
  for (int i = 0; i < kNumEditorScales; ++i)
    if (kEditorScales[i] == percent) return i;
  return -1;
}

// The offered size nearest to a host's UI scale factor (1.0 for 100 %), the
// smaller on a tie; 0 for a factor that is no scale at all.
inline int nearestEditorScale(double factor) {
  if (!(factor > 0.0 && factor < 100.0)) return 0;
  int best = kEditorScales[0];
  for (int percent : kEditorScales)
    if (std::fabs(factor * 100.0 - percent) < std::fabs(factor * 100.0 - best)) best = percent;
  return best;
}
