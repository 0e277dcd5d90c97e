// The editor base: its rectangle, the frame's life from open to close (or
// to the editor's end), a posted update run at the next idle, and editor
// calls that arrive while no window is open.
#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::FakeEffect;
using toolkit_test::solidBitmap;

class CountingEditor : public toolkit_test::TestEditor {
 public:
  using TestEditor::TestEditor;
  void update() override { ++updates; }
  int updates = 0;
};

TEST(EditorBase, RectOpenCloseAndUpdates) {
  FakeEffect* effect = new FakeEffect;
  CountingEditor* editor = new CountingEditor(effect, 30, 20);
  EXPECT_EQ(effect->getEditor(), editor);
  EXPECT_TRUE(effect->getAeffect()->flags & effFlagsHasEditor);

  ERect* r = nullptr;
  EXPECT_TRUE(editor->getRect(&r));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->right, 30);
  EXPECT_EQ(r->bottom, 20);
  EXPECT_FALSE(editor->getRect(nullptr));

  // Closed: nothing to route and nothing to draw.
  VstKeyCode right{0, VKEY_RIGHT, 0};
  EXPECT_FALSE(editor->onKeyDown(right));
  EXPECT_FALSE(editor->onWheel(1.0f));
  editor->close();
  editor->idle();
  editor->doIdleStuff();
  editor->draw(nullptr);
  EXPECT_EQ(editor->getFrame(), nullptr);

  int parent = 0;
  EXPECT_TRUE(editor->open(&parent));
  ASSERT_NE(editor->getFrame(), nullptr);
  auto* window = static_cast<gui::OffscreenWindow*>(editor->getFrame()->getBackend());
  EXPECT_EQ(window->getParent(), &parent);
  EXPECT_EQ(window->getWidth(), 30);
  EXPECT_EQ(window->getHeight(), 20);
  EXPECT_TRUE(editor->isUpdatePosted());
  editor->idle();
  EXPECT_EQ(editor->updates, 1);
  editor->idle();
  EXPECT_EQ(editor->updates, 1);
  editor->setParameter(99, 0.5f);
  EXPECT_TRUE(editor->isUpdatePosted());
  editor->idle();
  EXPECT_EQ(editor->updates, 2);

  EXPECT_TRUE(editor->setKnobMode(2));
  EXPECT_EQ(editor->getKnobMode(), 2);

  CBitmap* track = solidBitmap(10, 10, 0x123456);
  editor->getFrame()->addView(new CHorizontalSlider(CRect(0, 0, 10, 10), editor, 0, 0, 5, track, track));
  editor->close();
  EXPECT_EQ(editor->getFrame(), nullptr);
  EXPECT_EQ(track->getNbReference(), 1);
  editor->close();

  // Destroying the effect with the window open takes the frame with it.
  editor->open(&parent);
  editor->getFrame()->addView(new CHorizontalSlider(CRect(0, 0, 10, 10), editor, 0, 0, 5, track, track));
  EXPECT_EQ(track->getNbReference(), 3);
  delete effect;
  EXPECT_EQ(track->getNbReference(), 1);
  track->forget();
}

TEST(EditorBase, DrawRepaintsEverything) {
  FakeEffect effect;
  CountingEditor* editor = new CountingEditor(&effect, 10, 10);
  editor->open(nullptr);
  CBitmap* background = solidBitmap(10, 10, 0x00ff00);
  editor->getFrame()->setBackground(background);
  background->forget();
  editor->idle();
  auto* window = static_cast<gui::OffscreenWindow*>(editor->getFrame()->getBackend());
  window->clearPresented();
  editor->draw(nullptr);
  ASSERT_EQ(window->presented().size(), 1u);
  EXPECT_EQ(window->presented()[0].right, 10);
  EXPECT_EQ(editor->getFrame()->pixels().pixels[55], 0x00ff00u);
}

}  // namespace
