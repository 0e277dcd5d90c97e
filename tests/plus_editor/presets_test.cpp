// The redesigned Plus editor's gestures beyond the toolkit's: a double-click
// resets, the shape picture's drag moves the phase, the selectors step by
// wheel and arrows, tooltips name a control and its value; the preset bar
// steps and picks programs, renames one, compares A and B; undo and redo go
// back and forth through the host's gestures.
#include <cmath>
#include <map>

#include "plus_editor_fixture.h"

namespace {

using pluseditortest::PlusEditorTest;
using vsthost::HostCall;

class PresetBar : public PlusEditorTest {
 protected:
  void click(const CControl* c, unsigned modifiers = 0) {
    const CPoint p = centreOf(c);
    press(p.x, p.y, modifiers);
    release(p.x, p.y);
  }
  void clickButton(int32_t tag) {
    ASSERT_TRUE(editor()->button(tag)) << tag;
    click(editor()->button(tag));
  }
  void idleAfter(uint64_t ms) {
    gui::OffscreenWindow::advanceClock(ms);
    plugin->idleEditor();
  }
  // Each changed parameter as begin, automate, end, in that order; their values.
  std::map<int, float> gestures() {
    std::map<int, float> values;
    const std::vector<HostCall> calls = gestureCalls();
    for (size_t i = 0; i + 2 < calls.size() + 2 && i < calls.size(); i += 3) {
      EXPECT_EQ(calls[i].opcode, audioMasterBeginEdit) << i;
      if (i + 2 >= calls.size()) break;
      EXPECT_EQ(calls[i + 1].opcode, audioMasterAutomate) << i;
      EXPECT_EQ(calls[i + 2].opcode, audioMasterEndEdit) << i;
      EXPECT_EQ(calls[i].index, calls[i + 1].index);
      EXPECT_EQ(calls[i].index, calls[i + 2].index);
      values[calls[i + 1].index] = calls[i + 1].opt;
    }
    EXPECT_EQ(calls.size() % 3, 0u);
    return values;
  }
  // A drag of slider `index` to fraction f of its travel: one undo step.
  void dragTo(int index, double f) {
    const auto* s = static_cast<const CSlider*>(controlOf(index));
    const CRect r = s->getViewSize();
    const int handle = s->getHandle()->getWidth();
    const int y = (r.top + r.bottom) / 2;
    press(s->handlePosition() + handle / 2, y);
    const int x = r.left + handle / 2 - 1 + static_cast<int>(std::lround(f * (r.width() - handle)));
    drag(x, y);
    release(x, y);
  }
};

TEST_F(PresetBar, ADoubleClickResetsASliderASelectorAndAShapePicture) {
  open();
  for (const int index : {int(kAmplitude2), int(kDepth), int(kWaveform3), int(kInput), int(kPhase1)}) {
    plugin->setParameter(index, 1.0f);
    plugin->idleEditor();
    CControl* control = index == kPhase1 ? editor()->shapePicture(0) : controlOf(index);
    click(control);
    plugin->clearCalls();
    click(control, gui::kDoubleClick);
    EXPECT_EQ(plugin->getParameter(index), kPlusParameters[index].defaultValue) << index;
    ASSERT_FALSE(plugin->callsOf(audioMasterAutomate).empty()) << index;
    EXPECT_EQ(plugin->callsOf(audioMasterAutomate).back().opt, kPlusParameters[index].defaultValue) << index;
  }
}

TEST_F(PresetBar, DraggingTheShapePictureMovesThePhase) {
  for (const int percent : {100, 200}) {
    effect()->setEditorScale(percent);
    open();
    const CControl* picture = editor()->shapePicture(2);
    const CRect r = picture->getViewSize();
    const int y = (r.top + r.bottom) / 2;
    // A quarter of the width to the right: the curve a quarter turn later, 270 degrees.
    plugin->setParameter(kPhase3, 0.0f);
    plugin->idleEditor();
    plugin->clearCalls();
    press(r.left + 10, y);
    drag(r.left + 10 + r.width() / 8, y);
    drag(r.left + 10 + r.width() / 4, y);
    release(r.left + 10 + r.width() / 4, y);
    const std::vector<HostCall> calls = gestureCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.front().index, kPhase3);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    EXPECT_NEAR(plugin->getParameter(kPhase3), 0.75, 1e-6) << percent;
    EXPECT_NEAR(editor()->shapePicture(2)->getCurve(0).phase, 0.75 * 2 * 3.14159265358979, 1e-5);
    // With Shift, a tenth: a whole width to the left is a tenth of a turn on.
    plugin->setParameter(kPhase3, 0.5f);
    plugin->idleEditor();
    press(r.right - 2, y, gui::kShift);
    drag(r.right - 2 - r.width(), y, gui::kShift);
    release(r.right - 2 - r.width(), y);
    EXPECT_NEAR(plugin->getParameter(kPhase3), 0.6, 1e-6) << percent;
    plugin->closeEditor();
  }
}

TEST_F(PresetBar, SelectorsStepByWheelAndArrows) {
  open();
  const CPoint c = centreOf(controlOf(kWaveform2));
  frame()->onMouseMove(c.x, c.y, 0, 0);
  frame()->onWheel(c.x, c.y, 1.0f, 0);
  EXPECT_EQ(plugin->getParameter(kWaveform2), 1.0f / 3);
  click(controlOf(kPanLaw));  // focus, and the click chose the second line
  plugin->setParameter(kPanLaw, 0.0f);
  plugin->idleEditor();
  plugin->dispatch(effEditKeyDown, 0, VKEY_DOWN, nullptr, 0.0f);
  plugin->dispatch(effEditKeyDown, 0, VKEY_DOWN, nullptr, 0.0f);
  EXPECT_EQ(plugin->getParameter(kPanLaw), 2.0f / 3);
  plugin->dispatch(effEditKeyDown, 0, VKEY_UP, nullptr, 0.0f);
  EXPECT_EQ(plugin->getParameter(kPanLaw), 1.0f / 3);
}

TEST_F(PresetBar, TooltipsNameTheControlAndItsValue) {
  open();
  plusviews::Overlay* tips = editor()->overlay();
  const CPoint c = centreOf(controlOf(kAmplitude2));
  frame()->onMouseMove(c.x, c.y, 0, 0);
  idleAfter(10);
  EXPECT_STREQ(tips->tipText(), "") << "not before the mouse rests";
  idleAfter(OrbivanePlusEditor::kTipDelayMs);
  EXPECT_STREQ(tips->tipText(), "LFO 2 Amplitude: 30 %");
  // Drawn over the window, above the control.
  EXPECT_LE(tips->tipRect().bottom, controlOf(kAmplitude2)->getViewSize().top);
  const std::vector<uint32_t> shown = pixelsIn(tips->tipRect());
  EXPECT_EQ(shown[shown.size() / 2 + 1] == gui::toPixel(plusviews::color(plustheme::kCellPressed)) ||
                shown[1] == gui::toPixel(plusviews::color(plustheme::kHover)),
            true);
  // A selector names its choice; a drag shows the value at once as it moves.
  const CPoint w = centreOf(controlOf(kWaveform1));
  frame()->onMouseMove(w.x, w.y, 0, 0);
  idleAfter(10);
  idleAfter(OrbivanePlusEditor::kTipDelayMs);
  EXPECT_STREQ(tips->tipText(), "LFO 1 Waveform: Sine");
  const CRect depth = controlOf(kDepth)->getViewSize();
  press(depth.left + 1, (depth.top + depth.bottom) / 2);
  drag(depth.left + 1, (depth.top + depth.bottom) / 2);
  EXPECT_STREQ(tips->tipText(), "Depth: 0 %");
  release(depth.left + 1, (depth.top + depth.bottom) / 2);
  // Over no control, none; and none once the mouse left it resting long.
  frame()->onMouseMove(2, 2, 0, 0);
  idleAfter(OrbivanePlusEditor::kTipDelayMs);
  EXPECT_STREQ(tips->tipText(), "");
  frame()->onMouseMove(c.x, c.y, 0, 0);
  idleAfter(10);
  idleAfter(OrbivanePlusEditor::kTipDelayMs);
  EXPECT_STRNE(tips->tipText(), "");
  idleAfter(OrbivanePlusEditor::kTipHideMs);
  EXPECT_STREQ(tips->tipText(), "");
  // What it covered is drawn again without it.
  plugin->idleEditor();
  const std::vector<uint32_t> now = picture();
  frame()->draw();
  EXPECT_EQ(picture(), now);
}

TEST_F(PresetBar, PreviousAndNextStepThroughThePrograms) {
  open();
  clickButton(OrbivanePlusEditor::kNextTag);
  EXPECT_EQ(effect()->getProgram(), 1);
  plugin->idleEditor();
  EXPECT_STREQ(editor()->programName()->getText(), "2  Program 2");
  clickButton(OrbivanePlusEditor::kPreviousTag);
  clickButton(OrbivanePlusEditor::kPreviousTag);
  EXPECT_EQ(effect()->getProgram(), kNumPrograms - 1);  // round to the last
  clickButton(OrbivanePlusEditor::kNextTag);
  EXPECT_EQ(effect()->getProgram(), 0);
}

TEST_F(PresetBar, TheMenuListsTheProgramsAndPicksOne) {
  open();
  click(editor()->programName());
  plusviews::Menu* menu = editor()->menu();
  ASSERT_TRUE(menu->isOpen());
  const CRect r = menu->coveredRect();
  const int row = (r.height() - 2) / (kNumPrograms + 1);
  // The sixth line: program 6.
  press(r.left + 10, r.top + 1 + row * 5 + row / 2);
  release(r.left + 10, r.top + 1 + row * 5 + row / 2);
  plugin->idleEditor();
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(effect()->getProgram(), 5);
  // Without a preset store, "Save as a preset" is there and disabled; a
  // click elsewhere closes the menu and changes nothing.
  click(editor()->programName());
  ASSERT_TRUE(menu->isOpen());
  press(r.left + 10, r.top + 1 + row * kNumPrograms + row / 2);
  release(r.left + 10, r.top + 1 + row * kNumPrograms + row / 2);
  EXPECT_TRUE(menu->isOpen());
  click(controlOf(kDryWet, 1));
  plugin->idleEditor();
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(effect()->getProgram(), 5);
  // What it covered is drawn again without it.
  const std::vector<uint32_t> now = picture();
  frame()->draw();
  EXPECT_EQ(picture(), now);
}

TEST_F(PresetBar, ADoubleClickRenamesTheProgram) {
  open();
  plusviews::ProgramName* name = editor()->programName();
  click(name);
  click(name, gui::kDoubleClick);
  ASSERT_TRUE(name->isTyping());
  for (int i = 0; i < 9; ++i) plugin->dispatch(effEditKeyDown, 0, VKEY_BACK, nullptr, 0);
  for (const char c : std::string("Wide Drift")) plugin->dispatch(effEditKeyDown, c, 0, nullptr, 0);
  plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0);
  EXPECT_FALSE(name->isTyping());
  char stored[64] = {};
  effect()->getProgramName(stored);
  EXPECT_STREQ(stored, "Wide Drift");
  EXPECT_STREQ(name->getText(), "1  Wide Drift");
  // Escape keeps the name.
  click(name, gui::kDoubleClick);
  plugin->dispatch(effEditKeyDown, 'x', 0, nullptr, 0);
  plugin->dispatch(effEditKeyDown, 0, VKEY_ESCAPE, nullptr, 0);
  effect()->getProgramName(stored);
  EXPECT_STREQ(stored, "Wide Drift");
}

TEST_F(PresetBar, ABComparesTwoSettings) {
  open();
  plugin->setParameter(kDepth, 0.25f);
  plugin->idleEditor();
  clickButton(OrbivanePlusEditor::kCompareBTag);  // B starts as a copy of A
  EXPECT_EQ(editor()->compareSlot(), 1);
  EXPECT_EQ(plugin->getParameter(kDepth), 0.25f);
  dragTo(kDepth, 1.0);
  dragTo(kAmplitude1, 0.0);
  plugin->clearCalls();
  clickButton(OrbivanePlusEditor::kCompareATag);
  EXPECT_EQ(editor()->compareSlot(), 0);
  EXPECT_EQ(gestures(), (std::map<int, float>{{kAmplitude1, kPlusParameters[kAmplitude1].defaultValue},
                                              {kDepth, 0.25f}}));
  plugin->clearCalls();
  clickButton(OrbivanePlusEditor::kCompareBTag);
  EXPECT_EQ(gestures(), (std::map<int, float>{{kAmplitude1, 0.0f}, {kDepth, 1.0f}}));
}

TEST_F(PresetBar, UndoAndRedoGoBackFiftyStepsThroughTheHost) {
  open();
  EXPECT_FALSE(editor()->button(OrbivanePlusEditor::kUndoTag)->isEnabled());
  // 60 drags, each one step, each with several moves.
  std::vector<float> after;
  for (int i = 0; i < 60; ++i) {
    dragTo(kDryWet, (i % 10 + 1) / 20.0);
    after.push_back(plugin->getParameter(kDryWet));
  }
  EXPECT_TRUE(editor()->button(OrbivanePlusEditor::kUndoTag)->isEnabled());
  for (int i = 59; i >= 10; --i) {
    plugin->clearCalls();
    clickButton(OrbivanePlusEditor::kUndoTag);
    EXPECT_EQ(gestures(), (std::map<int, float>{{kDryWet, after[static_cast<size_t>(i - 1)]}})) << i;
  }
  EXPECT_EQ(plugin->getParameter(kDryWet), after[9]);
  for (int i = 10; i < 60; ++i) {
    plugin->clearCalls();
    clickButton(OrbivanePlusEditor::kRedoTag);
    EXPECT_EQ(gestures(), (std::map<int, float>{{kDryWet, after[static_cast<size_t>(i)]}})) << i;
  }
  EXPECT_FALSE(editor()->button(OrbivanePlusEditor::kRedoTag)->isEnabled());
  // A typed value, a wheel notch and a reset are a step each too.
  const float before = plugin->getParameter(kDryWet);
  const CPoint d = centreOf(controlOf(kDryWet));
  frame()->onWheel(d.x, d.y, -1.0f, 0);
  click(controlOf(kDryWet), gui::kControl);
  clickButton(OrbivanePlusEditor::kUndoTag);
  EXPECT_NEAR(plugin->getParameter(kDryWet), before - 0.1f, 1e-6);
  clickButton(OrbivanePlusEditor::kUndoTag);
  EXPECT_EQ(plugin->getParameter(kDryWet), before);
  // The history outlives a change of size.
  effect()->setEditorScale(150);
  plugin->idleEditor();
  ASSERT_EQ(editor()->builtScale(), 150);
  clickButton(OrbivanePlusEditor::kRedoTag);
  EXPECT_NEAR(plugin->getParameter(kDryWet), before - 0.1f, 1e-6);
}

}  // namespace
