// The read-outs' texts: the frequency read-outs format the exact double of
// the mapping (never its float), the amplitude and Dry/Wet read-outs the
// value itself, both rounding halves away from zero, for values outside
// 0 to 1 as well.
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

struct TextCase {
  float value;
  const char* frequency;  // Frequency read-outs
  const char* plain;      // Amplitude and Dry/Wet read-outs
};

const TextCase kCases[] = {
    {0.0f, "0.01", "0.00"},   {0.25f, "1.26", "0.25"},   {0.5f, "2.50", "0.50"},
    {0.75f, "3.75", "0.75"},  {1.0f, "5.00", "1.00"},    {0.125f, "0.63", "0.13"},
    {0.09f, "0.46", "0.09"},  {0.13f, "0.66", "0.13"},   {0.27f, "1.36", "0.27"},
    {1.5f, "7.50", "1.50"},   {-0.25f, "-1.24", "-0.25"}, {-0.125f, "-0.61", "-0.13"},
};

// Read-out rows of the control table with the parameter each shows.
struct ReadOut {
  int row;
  int index;
  bool frequency;
};

const ReadOut kReadOuts[] = {{7, 0, true},   {8, 1, false},  {9, 4, true},   {10, 5, false},
                             {11, 8, true},  {12, 9, false}, {20, 12, false}};

TEST_F(EditorTest, ReadOutTextsFollowTheValue) {
  open();
  for (const TextCase& c : kCases) {
    for (const ReadOut& r : kReadOuts) {
      plugin->setParameter(r.index, c.value);
      plugin->idleEditor();
      EXPECT_EQ(text(r.row), r.frequency ? c.frequency : c.plain) << "value " << c.value << ", row " << r.row;
    }
  }
}

}  // namespace
