// The panel a host opens: the twenty controls in drawing order with their
// rectangles, tags, bitmaps, ranges and looks, and where their handles,
// bands and read-outs show for a fresh instance and for chosen values.
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

// Checks an opened editor against a table of twenty expected controls, first through the controls'
// own properties, then by the pixels of the frame. Rows count from 1, so row n is entry n - 1 of
// the table and view n - 1 of the frame. The helpers in Layout rebuild what a slider or read-out
// should look like from its bitmaps or a drawing context and compare that with the frame. The
// editor must be open before any of them runs, and setAll idles it after changing values so that
// the pixels read next are current.
enum class Kind { kLongSlider, kReadOut, kPhaseSlider, kSwitch, kDryWetSlider };

struct Row {
  Kind kind;
  CRect rect;
  int tag;         // -1: none
  int background;  // resource ID, 0: none
  int handle;      // resource ID, 0: none
};

// The order is part of what is tested, and the row lists below depend on it. The tags are
// parameter numbers, and 0 to 12 each occur once.
const Row kTable[20] = {
    {Kind::kLongSlider, CRect(132, 58, 600, 69), 0, 101, 102},
    {Kind::kLongSlider, CRect(132, 84, 600, 95), 1, 101, 102},
    {Kind::kLongSlider, CRect(132, 123, 600, 134), 4, 101, 102},
    {Kind::kLongSlider, CRect(132, 149, 600, 160), 5, 101, 102},
    {Kind::kLongSlider, CRect(132, 188, 600, 199), 8, 101, 102},
    {Kind::kLongSlider, CRect(132, 214, 600, 225), 9, 101, 102},
    {Kind::kReadOut, CRect(606, 53, 636, 73), -1, 0, 0},
    {Kind::kReadOut, CRect(606, 79, 636, 99), -1, 0, 0},
    {Kind::kReadOut, CRect(606, 119, 636, 139), -1, 0, 0},
    {Kind::kReadOut, CRect(606, 144, 636, 164), -1, 0, 0},
    {Kind::kReadOut, CRect(606, 184, 636, 204), -1, 0, 0},
    {Kind::kReadOut, CRect(606, 209, 636, 229), -1, 0, 0},
    {Kind::kPhaseSlider, CRect(61, 55, 123, 102), 3, 103, 108},
    {Kind::kPhaseSlider, CRect(61, 120, 123, 167), 7, 103, 108},
    {Kind::kPhaseSlider, CRect(61, 185, 123, 232), 11, 103, 108},
    {Kind::kSwitch, CRect(16, 52, 50, 105), 2, 106, 0},
    {Kind::kSwitch, CRect(16, 116, 50, 169), 6, 106, 0},
    {Kind::kSwitch, CRect(16, 181, 50, 234), 10, 106, 0},
    {Kind::kDryWetSlider, CRect(654, 55, 665, 204), 12, 105, 102},
    {Kind::kReadOut, CRect(645, 209, 675, 229), -1, 0, 0},
};

// These lists split rows 1 to 20 by kind, with no row in two of them.
const int kLongSliderRows[6] = {1, 2, 3, 4, 5, 6};
const int kPhaseSliderRows[3] = {13, 14, 15};
const int kSwitchRows[3] = {16, 17, 18};
const int kDryWetSliderRow = 19;
const int kReadOutRows[7] = {7, 8, 9, 10, 11, 12, 20};

class Layout : public EditorTest {
 protected:
  // True when slider `row` shows its track with the handle `offset` px along
  // it (from the left, or from the top for Dry/Wet), colour-keyed, pixel for pixel.
  bool showsHandleAt(int row, int offset) {
    const Row& r = kTable[row - 1];
    const bool vertical = r.kind == Kind::kDryWetSlider;
    // Handle 108 has white as its see-through colour, the others magenta;
    // TwentyControlsInTableOrder checks the same rule on the controls.
    const uint32_t key = r.handle == 108 ? 0xFFFFFF : 0xFF00FF;
    CBitmap* track = new CBitmap(r.background);
    CBitmap* handle = new CBitmap(r.handle);
    // A bitmap without pixels makes the result false and keeps the loops from reading it.
    bool same = track->getPixels() && handle->getPixels();
    for (int y = 0; same && y < r.rect.height(); ++y) {
      for (int x = 0; same && x < r.rect.width(); ++x) {
        uint32_t expected = track->getPixels()[y * track->getWidth() + x];
        // Position inside the handle picture: at offset 41, track pixel 45 is handle column 4, and
        // pixel 40 gives -1, so the bare track is expected there.
        const int hx = vertical ? x : x - offset;
        const int hy = vertical ? y - offset : y;
        if (hx >= 0 && hx < handle->getWidth() && hy >= 0 && hy < handle->getHeight()) {
          const uint32_t h = handle->getPixels()[hy * handle->getWidth() + hx];
          if (h != key) expected = h;
        }
        same = pixel(r.rect.left + x, r.rect.top + y) == expected;
      }
    }
    // Mismatches end the loops through `same` instead of returning early, so both bitmaps are
    // released on every path.
    track->forget();
    handle->forget();
    return same;
  }

  // A read-out as it should look: a black box, the text white and centred.
  void expectReadOutShows(int row, const std::string& expected) {
    EXPECT_EQ(text(row), expected) << "row " << row;
    const CRect& r = kTable[row - 1].rect;
    std::vector<uint32_t> box(static_cast<size_t>(r.width() * r.height()));
    // The expected box is drawn with the toolkit's own context and font, so this checks text,
    // colours, placement and clipping rather than the shapes of the letters. It starts at (0, 0),
    // and the comparison adds the control's corner.
    CDrawContext context(box.data(), r.width(), r.height());
    const CRect local(0, 0, r.width(), r.height());
    context.fillRect(local, kBlackCColor);
    context.setClipRect(local.inset(1));
    context.drawString(expected.c_str(), local, kWhiteCColor, kNormalFont);
    // Counting every differing pixel gives one failure per read-out with its extent, not one per
    // pixel.
    int differing = 0;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x)
        if (pixel(r.left + x, r.top + y) != box[y * r.width() + x]) ++differing;
    EXPECT_EQ(differing, 0) << "row " << row << " does not look like '" << expected << "'";
  }

  void setAll(float value) {
    // Parameters 0 to 12 are exactly the tags in kTable, so every slider and switch gets the
    // value.
    for (int i = 0; i < 13; ++i) plugin->setParameter(i, value);
    plugin->idleEditor();
  }
};

TEST_F(Layout, TwentyControlsInTableOrder) {
  open();
  ASSERT_EQ(frame()->getNbViews(), 20);
  EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 695, 249));
  ASSERT_TRUE(frame()->getBackground());
  EXPECT_EQ(frame()->getBackground()->getResourceID(), 104);
  // The cast succeeds only if the editor object is itself a listener; each slider and switch must
  // then report to that very object.
  CControlListener* listener = dynamic_cast<CControlListener*>(editor());
  ASSERT_TRUE(listener);
  for (int row = 1; row <= 20; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const Row& expected = kTable[row - 1];
    CControl* c = control<CControl>(row);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getViewSize(), expected.rect);
    EXPECT_FALSE(c->getTransparency());
    if (expected.kind == Kind::kReadOut) {
      auto* display = control<CParamDisplay>(row);
      ASSERT_TRUE(display);
      EXPECT_EQ(display->getBackground(), nullptr);
      EXPECT_EQ(display->getStyle(), 0);
      EXPECT_EQ(display->getFont(), kNormalFont);
      EXPECT_EQ(display->getFontColor(), kWhiteCColor);
      EXPECT_EQ(display->getBackColor(), kBlackCColor);
      EXPECT_EQ(display->getFrameColor(), kBlackCColor);
      EXPECT_FALSE(display->wantsMouse());
      // Read-outs have no tag, listener or bitmap to compare, so the checks below are for sliders
      // and switches only.
      continue;
    }
    EXPECT_EQ(c->getTag(), expected.tag);
    EXPECT_EQ(c->getListener(), listener);
    ASSERT_TRUE(c->getBackground());
    EXPECT_EQ(c->getBackground()->getResourceID(), expected.background);
    if (expected.kind == Kind::kSwitch) {
      EXPECT_TRUE(control<CVerticalSwitch>(row));
      EXPECT_EQ(c->getDefaultValue(), 0.0f);
      continue;
    }
    CSlider* slider = control<CSlider>(row);
    ASSERT_TRUE(slider);
    ASSERT_TRUE(slider->getHandle());
    EXPECT_EQ(slider->getHandle()->getResourceID(), expected.handle);
    const CColor key = expected.handle == 108 ? kWhiteCColor : CColor{255, 0, 255};
    EXPECT_EQ(slider->getHandle()->getTransparentColor(), key);
    EXPECT_EQ(c->getDefaultValue(), 0.5f);
    if (expected.kind == Kind::kDryWetSlider) {
      EXPECT_TRUE(control<CVerticalSlider>(row));
      EXPECT_EQ(slider->getStyle(), kVertical | kBottom);
    } else {
      EXPECT_TRUE(control<CHorizontalSlider>(row));
      EXPECT_EQ(slider->getStyle(), kHorizontal | kLeft);
    }
  }
  EXPECT_EQ(editor()->getKnobMode(), 2);
}

TEST_F(Layout, FreshInstanceShowsTheDefaults) {
  open();
  // Rows 2, 4 and 6 read 0.40, 0.30 and 0.20, and their handles stand at that share of the 457 px
  // travel, cut to whole pixels: 182, 137 and 91. Rows 1, 3 and 5 show a number that is not the
  // handle's share of the travel.
  const int handleOffsets[6] = {41, 182, 59, 137, 123, 91};  // px right of x = 132
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(showsHandleAt(kLongSliderRows[i], handleOffsets[i])) << i;
  for (int row : kPhaseSliderRows) EXPECT_TRUE(showsHandleAt(row, 0)) << row;  // the square on x = 61 to 71
  for (int row : kSwitchRows) EXPECT_TRUE(showsBand(row, 0)) << row;
  EXPECT_TRUE(showsHandleAt(kDryWetSliderRow, 0));  // rows 55 to 65
  // In the order of kReadOutRows: rows 7 to 12, then row 20, whose 1.00 goes with the Dry/Wet
  // handle at the very top.
  const char* texts[7] = {"0.46", "0.40", "0.66", "0.30", "1.36", "0.20", "1.00"};
  for (int i = 0; i < 7; ++i) expectReadOutShows(kReadOutRows[i], texts[i]);
}

// What each kind of control shows when all parameters hold `value`. The Dry/Wet drop runs against
// the value, 138 px at 0 and none at 1.
struct Positions {
  float value;
  int longOffset;   // px right of the slider's left edge
  int phaseOffset;  // px right of the phase picture's left edge
  int dryWetDrop;   // px below the top of the Dry/Wet track
  int band;
};

TEST_F(Layout, HandlesAndBandsFollowTheValues) {
  // Offsets are the travel times the value, cut down: 0.5 gives 228 of 457 and 25 of 51. The
  // Dry/Wet drop is 138 times the rest, and as a float third lies slightly above 1/3, that product
  // falls just short of 92 and is cut to 91. Bands fit three times the value, rounded: 0.2 gives
  // 0.6 and band 1, 0.5 gives 1.5 and band 2.
  const Positions cases[] = {
      {0.0f, 0, 0, 138, 0}, {0.5f, 228, 25, 69, 2}, {1.0f, 457, 51, 0, 3},
      {0.2f, 91, 10, 110, 1}, {1.0f / 3.0f, 152, 17, 91, 1}, {2.0f / 3.0f, 304, 34, 45, 2},
  };
  open();
  for (const Positions& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    // The editor stays open from case to case and the values move both up and down; as whole
    // rectangles are compared, a handle left behind at its former place fails too.
    setAll(c.value);
    for (int row : kLongSliderRows) EXPECT_TRUE(showsHandleAt(row, c.longOffset)) << row;
    for (int row : kPhaseSliderRows) EXPECT_TRUE(showsHandleAt(row, c.phaseOffset)) << row;
    for (int row : kSwitchRows) EXPECT_TRUE(showsBand(row, c.band)) << row;
    EXPECT_TRUE(showsHandleAt(kDryWetSliderRow, c.dryWetDrop));
  }
}

}  // namespace
