// Controls and parameters keep one truth: a user's gesture reaches the
// effect and the host as automation (bracketed by beginEdit and endEdit for
// a drag), and changes from the host or a program switch move the controls
// of an open editor without a word back to the host.
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;
using editortest::kRowParameter;
using vsthost::HostCall;

// Opt is compared exactly, not within a tolerance. BeginEdit and EndEdit checks leave it at the
// default, so they also require those calls to carry 0.
bool same(const HostCall& call, VstInt32 opcode, VstInt32 index, float opt = 0.0f) {
  return call.opcode == opcode && call.index == index && call.opt == opt;
}

// Where a long slider's drag to x px puts its value: the handle's middle follows the mouse.
float longSliderValue(int x) {
  // With x = 200, t is 64 / 457, about 0.14; x = 700 gives 564 / 457, which the next line clamps
  // to 1. The quotient stays in double and is narrowed once, because callers compare the result
  // for equality.
  const double t = (x - 132 - 5 + 1) / 457.0;
  return static_cast<float>(t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t);
}

TEST_F(EditorTest, DragOnFrequency1IsOneBracketedEditWithAnAutomationPerStep) {
  open();
  plugin->clearCalls();
  const int y = 63;
  // The last point lies past the end of the track, so the drag finishes on the clamped value 1,
  // which the checks on parameter 0 and its two controls rely on.
  const int path[] = {200, 300, 450, 700};
  press(path[0], y);
  EXPECT_EQ(control<CParamDisplay>(7)->getValue(), longSliderValue(path[0]));
  for (int i = 1; i < 4; ++i) drag(path[i], y);
  release(path[3], y);

  const std::vector<HostCall> calls = gestureCalls();
  // One beginEdit, four automations (the press already sets a value, then three drags) and one
  // endEdit. The release adds no automation of its own.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_TRUE(same(calls[0], audioMasterBeginEdit, 0));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(same(calls[1 + i], audioMasterAutomate, 0, longSliderValue(path[i]))) << i;
  EXPECT_TRUE(same(calls[5], audioMasterEndEdit, 0));

  EXPECT_EQ(plugin->getParameter(0), 1.0f);
  EXPECT_EQ(control<CControl>(1)->getValue(), 1.0f);
  EXPECT_EQ(control<CControl>(7)->getValue(), 1.0f);
  EXPECT_EQ(text(7), "5.00");
  // Value 1 is expected at 132 + 457 = 589. No idleEditor call comes before this check, so the
  // gesture itself has to draw.
  EXPECT_EQ(nearWhiteInRow(y, 132, 600) - 1, 132 + 457) << "the moved control is drawn at once";
}

TEST_F(EditorTest, ClickInTheThirdQuarterOfTheLfo2SelectorChoosesTriangle) {
  open();
  plugin->clearCalls();
  const int x = 33, y = 116 + 30;  // rows 27 to 39 of 53 are the third quarter
  press(x, y);
  release(x, y);
  const std::vector<HostCall> calls = gestureCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(same(calls[0], audioMasterBeginEdit, 6));
  EXPECT_TRUE(same(calls[1], audioMasterAutomate, 6, 2.0f / 3.0f));
  EXPECT_TRUE(same(calls[2], audioMasterEndEdit, 6));
  EXPECT_EQ(plugin->getParameter(6), 2.0f / 3.0f);
  EXPECT_TRUE(showsBand(17, 2)) << "the moved control is drawn at once, not at the next idle";
}

TEST_F(EditorTest, ArrowKeyStepsTheClickedSliderAndDrawsAtTheNextIdle) {
  open();
  const int y = 89;  // Amplitude 1
  press(200, y);
  release(200, y);
  // This idle draws the click's result before the key is pressed, which makes the old position a
  // known baseline for the check after the key. The calls are cleared later still, so that the
  // click's own edit is not counted.
  plugin->idleEditor();
  const float before = plugin->getParameter(1);
  plugin->clearCalls();
  EXPECT_EQ(plugin->dispatch(effEditKeyDown, 0, VKEY_RIGHT), 1);
  const std::vector<HostCall> calls = gestureCalls();
  // A key step is a lone automation, without the beginEdit and endEdit that surround a mouse
  // gesture.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(same(calls[0], audioMasterAutomate, 1, plugin->getParameter(1)));
  EXPECT_NEAR(plugin->getParameter(1), before + 0.1f, 1e-6);
  // The position is truncated to a whole pixel: a value of 0.25 would give 114.25, drawn at 132 +
  // 114 = 246.
  const int drawnAt = 132 + static_cast<int>(static_cast<double>(before) * 457);
  EXPECT_EQ(nearWhiteInRow(y, 132, 600) - 1, drawnAt);
  plugin->idleEditor();
  EXPECT_EQ(nearWhiteInRow(y, 132, 600) - 1, 132 + static_cast<int>(static_cast<double>(plugin->getParameter(1)) * 457));
}

TEST_F(EditorTest, HostChangeWithTheWindowOpenMovesTheControlsAtTheNextIdleAndCallsNoHost) {
  open();
  plugin->clearCalls();
  plugin->setParameter(12, 0.25f);
  // The change waits in the mailbox: nothing moves before the host's next idle.
  EXPECT_EQ(nearWhiteInColumn(659, 55, 204) - 1, 55);
  plugin->idleEditor();
  EXPECT_EQ(control<CControl>(19)->getValue(), 0.25f);
  EXPECT_EQ(control<CControl>(20)->getValue(), 0.25f);
  EXPECT_EQ(nearWhiteInColumn(659, 55, 204) - 1, 55 + 103);
  EXPECT_EQ(text(20), "0.25");

  for (VstInt32 index : {13, -1}) plugin->setParameter(index, 0.77f);
  for (int row = 1; row <= 20; ++row)
    EXPECT_EQ(control<CControl>(row)->getValue(), plugin->getParameter(kRowParameter[row - 1])) << row;
  EXPECT_TRUE(plugin->calls().empty());
}

TEST_F(EditorTest, HostChangeWithTheWindowClosedShowsOnTheNextOpen) {
  open();
  plugin->closeEditor();
  // No control exists at this moment; the value has to reach the slider in row 6 and the read-out
  // in row 12 when the second open builds them.
  plugin->setParameter(9, 0.8f);
  open();
  EXPECT_EQ(control<CControl>(6)->getValue(), 0.8f);
  EXPECT_EQ(text(12), "0.80");
}

TEST_F(EditorTest, ProgramSwitchWithTheWindowOpenSetsEveryControlAndCallsNoHost) {
  const float program3[13] = {0.7f, 0.1f, 1.0f, 0.3f, 0.6f, 0.15f, 1.0f / 3.0f, 0.9f, 0.05f, 0.95f, 2.0f / 3.0f, 0.5f, 0.35f};
  plugin->setProgram(3);
  for (int i = 0; i < 13; ++i) plugin->setParameter(i, program3[i]);
  plugin->setProgram(0);
  open();
  plugin->clearCalls();
  plugin->setProgram(3);
  plugin->idleEditor();
  for (int row = 1; row <= 20; ++row)
    EXPECT_EQ(control<CControl>(row)->getValue(), program3[kRowParameter[row - 1]]) << row;
  EXPECT_TRUE(plugin->calls().empty());
}

}  // namespace
