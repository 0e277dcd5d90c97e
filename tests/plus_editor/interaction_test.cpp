// The Plus editor's controls as a user works them: a drag on each kind of
// control reaches the host inside its gesture, Shift drags finely, Ctrl+click
// restores the parameter's default, the wheel and the arrows step (a choice
// by one position), a double-click on a read-out takes a typed value, and the
// size selector rebuilds the window at its size through the host, or without
// it where the host refuses.
#include "plus_editor_fixture.h"

namespace {

using pluseditortest::PlusEditorTest;
using vsthost::HostCall;

class Interaction : public PlusEditorTest {
 protected:
  // begin, one automation with the value, end: one gesture on `index`.
  void expectGesture(int index, float value) {
    const std::vector<HostCall> calls = gestureCalls();
    ASSERT_GE(calls.size(), 3u) << "index " << index;
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.front().index, index);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    EXPECT_EQ(calls.back().index, index);
    const HostCall& last = calls[calls.size() - 2];
    EXPECT_EQ(last.opcode, audioMasterAutomate);
    EXPECT_EQ(last.index, index);
    EXPECT_EQ(last.opt, value) << "index " << index;
    EXPECT_EQ(plugin->getParameter(index), value);
  }
};

TEST_F(Interaction, ADragOnEachKindOfControlIsOneGesture) {
  open();
  // Dragged to the far end of each control: the top of its range.
  const struct {
    int index;
    float value;
  } cases[] = {
      {kFrequency2, 1.0f},  // a slider
      {kSync3, 1.0f},       // a choice on a slider
      {kDepth, 1.0f},       // a global slider
      {kWaveform1, 1.0f},   // a vertical selector: the bottom cell
      {kPanLaw, 1.0f},
      {kInput, 1.0f},       // a horizontal selector: the right cell
  };
  for (const auto& c : cases) {
    plugin->setParameter(c.index, 0.0f);
    plugin->idleEditor();
    plugin->clearCalls();
    const CRect r = controlOf(c.index)->getViewSize();
    press(r.left + 1, r.top + 1);
    drag((r.left + r.right) / 2, r.bottom - 2);
    drag(r.right + 50, r.bottom - 2);
    release(r.right + 50, r.bottom - 2);
    expectGesture(c.index, c.value);
  }
}

TEST_F(Interaction, ShiftDragsTenTimesFiner) {
  open();
  const auto* slider = static_cast<CSlider*>(controlOf(kAmplitude1));
  const CRect r = slider->getViewSize();
  const int y = (r.top + r.bottom) / 2;
  const int travel = r.width() - slider->getHandle()->getWidth();
  press(slider->handlePosition() + slider->getHandle()->getWidth() / 2, y);
  const float before = controlOf(kAmplitude1)->getValue();
  drag(slider->handlePosition() + slider->getHandle()->getWidth() / 2 + 1, y, gui::kShift);
  drag(slider->handlePosition() + slider->getHandle()->getWidth() / 2 + 1 + 50, y, gui::kShift);
  release(0, y);
  EXPECT_NEAR(plugin->getParameter(kAmplitude1) - before, 50.0 / (10.0 * travel), 1e-5);
}

TEST_F(Interaction, CtrlClickRestoresTheParametersDefault) {
  open();
  const int indices[] = {kDepth, kSmoothing, kAmplitude3, kPanLaw, kSync1};
  for (const int index : indices) {
    plugin->setParameter(index, 0.5f);
    plugin->idleEditor();
    plugin->clearCalls();
    const CPoint c = centreOf(controlOf(index));
    press(c.x, c.y, gui::kControl);
    release(c.x, c.y);
    const std::vector<HostCall> calls = gestureCalls();
    ASSERT_EQ(calls.size(), 1u) << index;
    EXPECT_EQ(calls[0].opcode, audioMasterAutomate);
    EXPECT_EQ(plugin->getParameter(index), kPlusParameters[index].defaultValue) << index;
  }
}

TEST_F(Interaction, WheelAndArrowsStepAChoiceByOnePosition) {
  open();
  const CPoint c = centreOf(controlOf(kSync2));
  frame()->onMouseMove(c.x, c.y, 0, 0);
  plugin->setParameter(kSync2, 0.0f);
  plugin->idleEditor();
  frame()->onWheel(c.x, c.y, 1.0f, 0);
  EXPECT_EQ(plugin->getParameter(kSync2), static_cast<float>(1 / 23.0));
  press(c.x, c.y, gui::kControl);  // focus, back to Free
  release(c.x, c.y);
  plugin->dispatch(effEditKeyDown, 0, VKEY_RIGHT, nullptr, 0.0f);
  plugin->dispatch(effEditKeyDown, 0, VKEY_RIGHT, nullptr, 0.0f);
  EXPECT_EQ(plugin->getParameter(kSync2), static_cast<float>(2 / 23.0));
  // A continuous slider keeps the toolkit's tenth.
  const CPoint d = centreOf(controlOf(kDryWet));
  plugin->setParameter(kDryWet, 0.5f);
  plugin->idleEditor();
  frame()->onWheel(d.x, d.y, -1.0f, 0);
  EXPECT_EQ(plugin->getParameter(kDryWet), 0.4f);
}

TEST_F(Interaction, ADoubleClickedReadOutTakesATypedValue) {
  open();
  auto* readOut = static_cast<plusviews::ReadOut*>(controlOf(kPhase1, 1));
  const CPoint c = centreOf(readOut);
  auto type = [&](const char* text) {
    for (const char* p = text; *p; ++p) plugin->dispatch(effEditKeyDown, static_cast<unsigned char>(*p), 0, nullptr, 0);
  };
  press(c.x, c.y);  // a single click opens nothing
  release(c.x, c.y);
  EXPECT_FALSE(readOut->isTyping());
  press(c.x, c.y, gui::kDoubleClick);
  release(c.x, c.y);
  ASSERT_TRUE(readOut->isTyping());
  plugin->clearCalls();
  type("91");
  plugin->dispatch(effEditKeyDown, 0, VKEY_BACK, nullptr, 0);
  type("0\xb0");
  EXPECT_STREQ(readOut->typedText(), "90\xb0");
  plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0);
  EXPECT_FALSE(readOut->isTyping());
  expectGesture(kPhase1, 0.25f);

  // Escape, a click elsewhere and a text that means nothing change nothing.
  for (int way = 0; way < 3; ++way) {
    press(c.x, c.y, gui::kDoubleClick);
    release(c.x, c.y);
    plugin->clearCalls();
    type(way == 2 ? "ninety" : "45");
    if (way == 0) plugin->dispatch(effEditKeyDown, 0, VKEY_ESCAPE, nullptr, 0);
    if (way == 1) press(5, 5), release(5, 5);
    if (way == 2) plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0);
    EXPECT_FALSE(readOut->isTyping()) << way;
    EXPECT_TRUE(gestureCalls().empty()) << way;
    EXPECT_EQ(plugin->getParameter(kPhase1), 0.25f) << way;
  }
}

TEST_F(Interaction, TheSizeSelectorResizesThroughTheHost) {
  for (const bool hostResizes : {true, false}) {
    vsthost::HostOptions options;
    options.resizesWindow = hostResizes;
    create(options);
    open();
    plugin->clearCalls();
    CControl* sizes = nullptr;
    for (int i = 0; i < frame()->getNbViews() && !sizes; ++i)
      if (frame()->getView(i)->getTag() == OrbivanePlusEditor::kSizeTag) sizes = frame()->getView(i);
    ASSERT_TRUE(sizes);
    const CRect r = sizes->getViewSize();
    const int windows = gui::OffscreenWindow::made();
    press(r.right - 2, (r.top + r.bottom) / 2);  // "200 %"
    release(r.right - 2, (r.top + r.bottom) / 2);
    plugin->idleEditor();
    EXPECT_EQ(effect()->editorScale(), 200);
    EXPECT_EQ(editor()->builtScale(), 200);
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 1520, 840));
    // The same window, resized: a host may hold on to the one it was given.
    EXPECT_EQ(gui::OffscreenWindow::made(), windows);
    const auto* window = static_cast<const gui::OffscreenWindow*>(frame()->getBackend());
    EXPECT_EQ(window->getWidth(), 1520);
    EXPECT_EQ(window->getHeight(), 840);
    const std::vector<HostCall> calls = gestureCalls();
    ASSERT_EQ(calls.size(), 1u) << "the size is no parameter: no gesture, no automation";
    EXPECT_EQ(calls[0].opcode, audioMasterSizeWindow);
    EXPECT_EQ(calls[0].index, 1520);
    EXPECT_EQ(calls[0].value, 840);
    ERect* rect = nullptr;
    plugin->dispatch(effEditGetRect, 0, 0, &rect);
    EXPECT_EQ(rect->right, 1520);
    EXPECT_EQ(rect->bottom, 840);
    // The selector sits where a window of 100 % still shows it.
    CControl* sizesAt200 = nullptr;
    for (int i = 0; i < frame()->getNbViews() && !sizesAt200; ++i)
      if (frame()->getView(i)->getTag() == OrbivanePlusEditor::kSizeTag) sizesAt200 = frame()->getView(i);
    ASSERT_TRUE(sizesAt200);
    const CRect at200 = sizesAt200->getViewSize();
    EXPECT_LE(at200.right, 760);
    EXPECT_LE(at200.bottom, 420);
    plugin->closeEditor();
  }
}

}  // namespace
