// The Output panel's second page: the selector in its heading's place shows
// the mix-safety controls in the same window, each reaching the host in one
// gesture; the page is the editor's alone (no host call) and outlasts a
// change of size.
#include "plus_editor_fixture.h"

namespace {

using pluseditortest::PlusEditorTest;
using vsthost::HostCall;

constexpr int kOutputParameters[] = {kDepth, kSmoothing, kDryWet, kPanLaw, kInput};
constexpr int kMixParameters[] = {kBassMono, kBassMonoMode, kPanMode, kMaxDelay, kTransientHold};

class MixPage : public PlusEditorTest {
 protected:
  CControl* pageSelector() {
    for (int i = 0; i < frame()->getNbViews(); ++i)
      if (frame()->getView(i)->getTag() == OrbivanePlusEditor::kPageTag) return frame()->getView(i);
    return nullptr;
  }
  // A click on the selector's cell `page` (0 at the left), then the idle that builds the page.
  void choosePage(int page) {
    const CControl* selector = pageSelector();
    ASSERT_TRUE(selector);
    const CRect r = selector->getViewSize();
    const int x = r.left + (2 * page + 1) * r.width() / (2 * pluslayout::kNumPages);
    press(x, (r.top + r.bottom) / 2);
    release(x, (r.top + r.bottom) / 2);
    plugin->idleEditor();
  }
};

TEST_F(MixPage, TheSelectorSwapsTheOutputControlsForTheMixOnesInTheSameWindow) {
  open();
  EXPECT_EQ(editor()->builtPage(), pluslayout::kOutputPage);
  for (int index : kMixParameters) EXPECT_TRUE(editor()->controlsOf(index).empty()) << index;
  const int windows = gui::OffscreenWindow::made();
  plugin->clearCalls();
  choosePage(pluslayout::kMixPage);
  EXPECT_EQ(editor()->builtPage(), pluslayout::kMixPage);
  EXPECT_TRUE(gestureCalls().empty()) << "the page is no parameter and no size";
  EXPECT_EQ(gui::OffscreenWindow::made(), windows);
  EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 760, 420));
  for (int index : kOutputParameters) EXPECT_TRUE(editor()->controlsOf(index).empty()) << index;
  // Every mix control inside the Output panel, none over another.
  const CRect panel(pluslayout::kOutputPanel.left, pluslayout::kOutputPanel.top,
                    pluslayout::kOutputPanel.left + pluslayout::kOutputPanel.width,
                    pluslayout::kOutputPanel.top + pluslayout::kOutputPanel.height);
  std::vector<CRect> boxes;
  for (int index : kMixParameters) {
    ASSERT_FALSE(editor()->controlsOf(index).empty()) << index;
    for (const CControl* c : editor()->controlsOf(index)) {
      const CRect r = c->getViewSize();
      EXPECT_EQ(r.intersection(panel), r) << index;
      for (const CRect& other : boxes) EXPECT_TRUE(r.intersection(other).isEmpty()) << index;
      boxes.push_back(r);
    }
  }
  // The page stays through another size, and the first page comes back.
  effect()->setEditorScale(200);
  plugin->idleEditor();
  EXPECT_EQ(editor()->builtScale(), 200);
  EXPECT_EQ(editor()->builtPage(), pluslayout::kMixPage);
  effect()->setEditorScale(100);
  plugin->idleEditor();
  choosePage(pluslayout::kOutputPage);
  EXPECT_EQ(editor()->builtPage(), pluslayout::kOutputPage);
  for (int index : kOutputParameters) EXPECT_FALSE(editor()->controlsOf(index).empty()) << index;
}

TEST_F(MixPage, EachMixControlIsOneGestureAndShowsTheHostsValue) {
  open();
  choosePage(pluslayout::kMixPage);
  // Dragged from the first cell or the left end to beyond the far end: the top of the range.
  for (int index : kMixParameters) {
    plugin->setParameter(index, 0.0f);
    plugin->idleEditor();
    plugin->clearCalls();
    const CRect r = controlOf(index)->getViewSize();
    press(r.left + 1, r.top + 1);
    drag(r.right + 50, r.bottom + 60);
    release(r.right + 50, r.bottom + 60);
    const std::vector<HostCall> calls = gestureCalls();
    ASSERT_GE(calls.size(), 3u) << index;
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    EXPECT_EQ(calls[calls.size() - 2].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[calls.size() - 2].index, index);
    EXPECT_EQ(plugin->getParameter(index), 1.0f) << index;
  }
  // A host's values reach the read-outs: 120 Hz, 0.60 ms, 20 ms.
  plugin->setParameter(kBassMono, 0.3f);
  plugin->setParameter(kMaxDelay, 5.0f / 9.0f);
  plugin->setParameter(kTransientHold, 0.4f);
  plugin->setParameter(kPanMode, 0.5f);
  plugin->idleEditor();
  char text[kReadOutTextSize];
  const struct {
    int index;
    const char* text;
  } shown[] = {{kBassMono, "120 Hz"}, {kMaxDelay, "0.60 ms"}, {kTransientHold, "20 ms"}};
  for (const auto& s : shown) {
    static_cast<plusviews::ReadOut*>(controlOf(s.index, 1))->text(text);
    EXPECT_STREQ(text, s.text);
  }
  EXPECT_EQ(controlOf(kPanMode)->getValue(), 0.5f);  // "Delay"
}

}  // namespace
