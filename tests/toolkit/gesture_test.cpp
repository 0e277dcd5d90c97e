// The user's gestures on sliders: a left-button drag maps the mouse to
// (p - iMinPos - floor(s / 2) + 1) / (iMaxPos - iMinPos), inverted with 0 at
// the bottom, clamped, Shift ten times finer, and is bracketed by beginEdit
// and endEdit with one valueChanged per new value; Ctrl+click restores the
// default; wheel and arrow keys step 0.1 with one valueChanged and no
// bracket. During a drag the host gets an idle call at most every 100 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::log;
using toolkit_test::solidBitmap;
using Log = std::vector<std::string>;

const unsigned kLeftButton = gui::kLeftButton;

// The long-slider and Dry/Wet geometry: 457 and 138 px of travel, 11 px handles.
class Gesture : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    openEditor(700, 250);
    CBitmap* handle = solidBitmap(11, 11, 0xfeffff);
    CBitmap* track = solidBitmap(468, 11, 0xe91e25);
    CBitmap* tall = solidBitmap(11, 149, 0xe91e25);
    across = new CHorizontalSlider(CRect(132, 58, 600, 69), editor, 0, 132, 589, handle, track, CPoint(), kLeft);
    upright = new CVerticalSlider(CRect(654, 55, 665, 204), editor, 12, 55, 193, handle, tall, CPoint(), kBottom);
    for (CBitmap* b : {handle, track, tall}) b->forget();
    frame()->addView(across);
    frame()->addView(upright);
    frame()->idle();
    log().clear();
  }
  static std::string changed(int tag, float value, bool context = true) {
    char text[64];
    std::snprintf(text, sizeof text, "changed %d %g %s", tag, static_cast<double>(value), context ? "context" : "null");
    return text;
  }
  static float fraction(int numerator, int denominator) {
    return static_cast<float>(static_cast<double>(numerator) / denominator);
  }
  // Expected values: n px of the long slider's travel from the left, and of
  // the Dry/Wet slider's from the top.
  static float along(int n) { return fraction(n, 457); }
  static float fromTop(int n) { return static_cast<float>(1.0 - n / 138.0); }
  CSlider* across = nullptr;
  CSlider* upright = nullptr;
};

TEST_F(Gesture, DragMapsThePosition) {
  struct Case {
    int32_t p;  // px: x on the long slider, y on the Dry/Wet slider
    float across;
    float upright;
  };
  const Case cases[] = {
      {132, along(0), fromTop(73)},  {136, along(0), fromTop(77)},    {137, along(1), fromTop(78)},
      {150, along(14), fromTop(91)}, {59, along(0), fromTop(0)},      {60, along(0), fromTop(1)},
      {128, along(0), fromTop(69)},  {197, along(61), fromTop(138)},  {364, along(228), fromTop(138)},
      {593, along(457), fromTop(138)}, {5000, along(457), fromTop(138)}, {-5000, along(0), fromTop(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    across->setValue(0.5f);
    upright->setValue(0.5f);
    // Pressed on the slider, then dragged to p: captured, the drag follows
    // the mouse outside the slider too.
    frame()->onMouseDown(300, 63, kLeftButton, 0);
    frame()->onMouseMove(c.p, 63, kLeftButton, 0);
    frame()->onMouseUp(c.p, 63, kLeftButton, 0);
    frame()->onMouseDown(660, 100, kLeftButton, 0);
    frame()->onMouseMove(660, c.p, kLeftButton, 0);
    frame()->onMouseUp(660, c.p, kLeftButton, 0);
    EXPECT_EQ(across->getValue(), c.across);
    EXPECT_EQ(upright->getValue(), c.upright);
  }
}

TEST_F(Gesture, DragIsBracketedWithOneChangePerNewValue) {
  frame()->onMouseDown(364, 63, kLeftButton, 0);
  EXPECT_TRUE(window()->isCaptured());
  EXPECT_TRUE(across->isEditing());
  frame()->onMouseMove(364, 63, kLeftButton, 0);  // same place, same value
  frame()->onMouseMove(365, 80, kLeftButton, 0);
  frame()->onMouseUp(365, 80, kLeftButton, 0);
  EXPECT_FALSE(window()->isCaptured());
  EXPECT_FALSE(across->isEditing());
  EXPECT_EQ(log(), (Log{"begin 0", changed(0, fraction(228, 457)), "idle", changed(0, fraction(229, 457)), "end 0"}));
  // The moved slider was drawn at once, in the event's context.
  EXPECT_FALSE(across->isDirty());

  log().clear();
  frame()->onMouseDown(364, 63, gui::kRightButton, 0);
  frame()->onMouseMove(200, 63, gui::kRightButton, 0);
  frame()->onMouseUp(200, 63, gui::kRightButton, 0);
  EXPECT_TRUE(log().empty()) << "only the left button drags";
}

// Only the left button's release ends a left-button drag; a lost capture ends
// it at once, with endEdit, and what follows belongs to no drag.
TEST_F(Gesture, OnlyTheButtonThatBeganADragEndsIt) {
  struct Case {
    const char* what;
    unsigned other;  // pressed and released during the drag
  };
  const Case cases[] = {{"right", gui::kRightButton}, {"middle", gui::kMiddleButton}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log().clear();
    frame()->onMouseDown(364, 63, kLeftButton, 0);
    frame()->onMouseDown(364, 63, kLeftButton | c.other, 0);
    frame()->onMouseUp(364, 63, c.other, 0);
    EXPECT_TRUE(across->isEditing());
    EXPECT_TRUE(window()->isCaptured());
    frame()->onMouseMove(365, 63, kLeftButton, 0);
    frame()->onMouseUp(365, 63, kLeftButton, 0);
    EXPECT_FALSE(across->isEditing());
    EXPECT_FALSE(window()->isCaptured());
    Log heard;  // the host's idle calls come on a clock of their own
    std::copy_if(log().begin(), log().end(), std::back_inserter(heard), [](const std::string& e) { return e != "idle"; });
    EXPECT_EQ(heard, (Log{"begin 0", changed(0, fraction(228, 457)), changed(0, fraction(229, 457)), "end 0"}));
  }

  log().clear();
  frame()->onMouseDown(364, 63, kLeftButton, 0);
  frame()->onCaptureLost();
  EXPECT_FALSE(across->isEditing());
  EXPECT_FALSE(window()->isCaptured());
  frame()->onMouseMove(300, 63, kLeftButton, 0);
  frame()->onMouseUp(300, 63, kLeftButton, 0);
  EXPECT_EQ(log(), (Log{"begin 0", changed(0, fraction(228, 457)), "end 0"}));
}

// An editor that lays itself out anew keeps its window: the drag under way
// ends with its gesture and lets the mouse go, the controls go, the same
// window takes the new size.
TEST_F(Gesture, AResetEndsTheDragAndKeepsTheWindow) {
  gui::OffscreenWindow* before = window();
  frame()->onMouseDown(364, 63, kLeftButton, 0);
  frame()->reset(CRect(0, 0, 800, 300));
  EXPECT_EQ(log(), (Log{"begin 0", changed(0, fraction(228, 457)), "end 0"}));
  EXPECT_FALSE(window()->isCaptured());
  EXPECT_EQ(window(), before);
  EXPECT_EQ(window()->getWidth(), 800);
  EXPECT_EQ(window()->getHeight(), 300);
  EXPECT_EQ(frame()->getNbViews(), 0);
  const gui::PixelView view = frame()->pixels();
  EXPECT_EQ(view.width * view.height, 800 * 300);
  frame()->onMouseUp(364, 63, kLeftButton, 0);  // nothing left to hear it
  EXPECT_EQ(log().size(), 3u);
}

TEST_F(Gesture, ShiftMakesTheDragTenTimesFiner) {
  frame()->onMouseDown(364, 63, kLeftButton, 0);
  const double start = fraction(228, 457);  // the value as stored
  frame()->onMouseMove(374, 63, kLeftButton, gui::kShift);  // Shift first seen here: no jump
  EXPECT_EQ(across->getValue(), fraction(228, 457));
  frame()->onMouseMove(384, 63, kLeftButton, gui::kShift);
  EXPECT_EQ(across->getValue(), static_cast<float>(start + 10 / 4570.0));
  frame()->onMouseMove(354, 63, kLeftButton, gui::kShift);
  EXPECT_EQ(across->getValue(), static_cast<float>(start - 20 / 4570.0));
  frame()->onMouseMove(384, 63, kLeftButton, 0);  // back to the plain mapping
  EXPECT_EQ(across->getValue(), fraction(248, 457));
  frame()->onMouseUp(384, 63, kLeftButton, 0);

  // Shift held from the press: the value stays until the mouse moves.
  log().clear();
  upright->setValue(0.5f);
  frame()->onMouseDown(660, 150, kLeftButton, gui::kShift);
  EXPECT_EQ(upright->getValue(), 0.5f);
  frame()->onMouseMove(660, 140, kLeftButton, gui::kShift);  // 10 px up raises the value
  EXPECT_EQ(upright->getValue(), static_cast<float>(0.5 + 10 / 1380.0));
  frame()->onMouseMove(660, -100000, kLeftButton, gui::kShift);
  EXPECT_EQ(upright->getValue(), 1.0f);
  frame()->onMouseUp(660, -100000, kLeftButton, gui::kShift);
  EXPECT_EQ(log().front(), "begin 12");
  EXPECT_EQ(log().back(), "end 12");
}

TEST_F(Gesture, ControlClickRestoresTheDefault) {
  across->setValue(0.3f);
  EXPECT_EQ(across->getDefaultValue(), 0.5f);
  frame()->onMouseDown(200, 63, kLeftButton, gui::kControl);
  frame()->onMouseMove(300, 63, kLeftButton, gui::kControl);
  frame()->onMouseUp(300, 63, kLeftButton, gui::kControl);
  EXPECT_EQ(across->getValue(), 0.5f);
  frame()->onMouseDown(200, 63, kLeftButton, gui::kControl);
  frame()->onMouseUp(200, 63, kLeftButton, gui::kControl);
  across->setDefaultValue(0.25f);
  frame()->onMouseDown(200, 63, kLeftButton, gui::kControl);
  frame()->onMouseUp(200, 63, kLeftButton, gui::kControl);
  EXPECT_EQ(log(), (Log{changed(0, 0.5f), changed(0, 0.25f)}));
}

TEST_F(Gesture, WheelStepsOnceWithoutBracket) {
  across->setValue(0.5f);
  upright->setValue(0.95f);
  frame()->onWheel(300, 63, 1.0f, 0);
  frame()->onWheel(300, 63, -2.0f, 0);
  frame()->onWheel(660, 100, 1.0f, 0);
  frame()->onWheel(660, 100, 1.0f, 0);  // clamped at 1 already: no change
  frame()->onWheel(300, 63, 1.0f, gui::kShift);
  frame()->onWheel(20, 20, 1.0f, 0);  // over no control
  EXPECT_EQ(log(), (Log{changed(0, 0.6f), changed(0, 0.4f), changed(12, 1.0f), changed(0, 0.41f)}));
  EXPECT_FALSE(across->isDirty());

  // The host's wheel call goes to the control under the last mouse position.
  frame()->onMouseMove(660, 100, 0, 0);
  upright->setValue(0.0f);
  EXPECT_TRUE(editor->wheel(-1.0f));
  EXPECT_EQ(upright->getValue(), 0.0f);
  EXPECT_TRUE(editor->wheel(3.0f));
  EXPECT_FLOAT_EQ(upright->getValue(), 0.3f);
}

TEST_F(Gesture, ArrowKeysStepTheClickedSlider) {
  using contract::EditorKey;
  const EditorKey right{0, contract::kKeyRight, 0}, left{0, contract::kKeyLeft, 0}, up{0, contract::kKeyUp, 0},
      down{0, contract::kKeyDown, 0}, letter{'a', 0, 0}, fineRight{0, contract::kKeyRight, contract::kKeyShift};
  EXPECT_FALSE(editor->keyDown(right)) << "no control focused yet";

  frame()->onMouseDown(364, 63, kLeftButton, 0);
  frame()->onMouseUp(364, 63, kLeftButton, 0);
  log().clear();
  across->setValue(0.5f);
  EXPECT_TRUE(editor->keyDown(right));
  EXPECT_TRUE(editor->keyUp(right));
  EXPECT_TRUE(editor->keyDown(up));
  EXPECT_TRUE(editor->keyDown(left));
  EXPECT_TRUE(editor->keyDown(fineRight));
  EXPECT_FALSE(editor->keyDown(letter));
  EXPECT_FALSE(editor->keyUp(letter));
  EXPECT_EQ(log(), (Log{changed(0, 0.6f, false), changed(0, 0.7f, false), changed(0, 0.6f, false),
                        changed(0, 0.61f, false)}));
  // No context, so nothing was drawn yet: the next idle does it.
  EXPECT_TRUE(across->isDirty());
  frame()->idle();
  EXPECT_FALSE(across->isDirty());

  frame()->onMouseDown(660, 59, kLeftButton, 0);  // the top: value 1
  frame()->onMouseUp(660, 59, kLeftButton, 0);
  log().clear();
  EXPECT_TRUE(editor->keyDown(up));
  EXPECT_TRUE(editor->keyDown(down));
  EXPECT_EQ(log(), (Log{changed(12, 0.9f, false)}));

  frame()->onMouseDown(20, 20, kLeftButton, 0);  // a click elsewhere takes the focus away
  EXPECT_FALSE(editor->keyDown(down));
}

TEST_F(Gesture, HostIdleAtMostEvery100msOfDrag) {
  CParamDisplay* display = new CParamDisplay(CRect(606, 53, 636, 73));
  frame()->addView(display);
  frame()->idle();
  log().clear();
  frame()->onMouseDown(200, 63, kLeftButton, 0);
  frame()->onMouseMove(201, 63, kLeftButton, 0);  // first step: due
  gui::OffscreenWindow::advanceClock(99);
  display->setValue(0.75f);  // what the editor does for the slider's read-out
  frame()->onMouseMove(202, 63, kLeftButton, 0);
  EXPECT_TRUE(display->isDirty());
  gui::OffscreenWindow::advanceClock(1);
  window()->clearPresented();
  frame()->onMouseMove(203, 63, kLeftButton, 0);
  EXPECT_FALSE(display->isDirty());
  ASSERT_EQ(window()->presented().size(), 2u);  // the slider, then the read-out
  EXPECT_EQ(window()->presented()[1].left, 606);
  frame()->onMouseMove(204, 63, kLeftButton, 0);
  frame()->onMouseUp(204, 63, kLeftButton, 0);
  int idles = 0;
  for (const std::string& entry : log()) idles += entry == "idle";
  EXPECT_EQ(idles, 2);
}

}  // namespace
