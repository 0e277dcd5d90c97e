/*
 * Walks the editor through pointer states at 100 and 200 percent and writes two pictures of each
 * size to /tmp: one after resting on a control, one with the program menu open. Clock steps and
 * idle calls alternate because the editor acts on elapsed time when idle. The last picture is then
 * checked against a full redraw.
 */
#include "gui/png_writer.h"
#include "plus_editor_fixture.h"
namespace {
using pluseditortest::PlusEditorTest;
class States : public PlusEditorTest {};
TEST_F(States, Write) {
  for (int percent : {100, 200}) {
    effect()->setEditorScale(percent);
    open();
    plugin->setParameter(kSync1, 0.3f);
    plugin->idleEditor();
    const CPoint c = centreOf(controlOf(kAmplitude2));
    press(c.x, c.y);
    release(c.x, c.y);
    frame()->onMouseMove(c.x, c.y, 0, 0);
    gui::OffscreenWindow::advanceClock(10);
    plugin->idleEditor();
    gui::OffscreenWindow::advanceClock(500);
    plugin->idleEditor();
    frame()->redrawChanged();
    gui::writePng("/tmp/i29_state_tip_" + std::to_string(percent) + ".png", frame()->pixels());
    const CPoint d = centreOf(controlOf(kDepth));
    frame()->onMouseMove(d.x, d.y, 0, 0);
    plugin->idleEditor();
    gui::OffscreenWindow::advanceClock(500);
    plugin->idleEditor();
    const CPoint u = centreOf(editor()->button(OrbivanePlusEditor::kNextTag));
    frame()->onMouseMove(u.x, u.y, 0, 0);
    plugin->idleEditor();
    const CPoint n = centreOf(editor()->programName());
    press(n.x, n.y);
    release(n.x, n.y);
    // Scaled with the editor: 80 pixels down at 100 percent, 160 at 200.
    frame()->onMouseMove(n.x, n.y + 80 * percent / 100, 0, 0);
    plugin->idleEditor();
    frame()->redrawChanged();
    gui::writePng("/tmp/i29_state_menu_" + std::to_string(percent) + ".png", frame()->pixels());
    // Copied before draw() paints over the same pixels; a difference would mean redrawChanged()
    // missed an area.
    std::vector<uint32_t> a(frame()->pixels().pixels, frame()->pixels().pixels + frame()->pixels().width * frame()->pixels().height);
    frame()->draw();
    std::vector<uint32_t> b(frame()->pixels().pixels, frame()->pixels().pixels + frame()->pixels().width * frame()->pixels().height);
    EXPECT_EQ(a, b);
    plugin->closeEditor();
  }
}
}  // namespace
