// The window's life: the rectangle answers before any open, each open builds
// twenty fresh controls over the one background bitmap the editor keeps, the
// control bitmaps live exactly as long as their controls, and the misuses
// hosts commit (close without open, open twice, effClose with the window
// open) leave nothing behind.
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

struct Holders {
  int id;
  int references;  // while the window is open
};

// Bitmap 104 is held by the editor and the frame; the others by their controls alone.
const Holders kHolders[] = {{104, 2}, {101, 6}, {102, 7}, {103, 3}, {105, 1}, {106, 3}, {108, 3}};

class Lifecycle : public EditorTest {
 protected:
  CBitmap* bitmapInUse(int id) {
    if (frame()->getBackground() && frame()->getBackground()->getResourceID() == id)
      return frame()->getBackground();
    for (int i = 0; i < frame()->getNbViews(); ++i) {
      CControl* c = frame()->getView(i);
      if (c->getBackground() && c->getBackground()->getResourceID() == id) return c->getBackground();
      if (auto* slider = dynamic_cast<CSlider*>(c))
        if (slider->getHandle() && slider->getHandle()->getResourceID() == id) return slider->getHandle();
    }
    return nullptr;
  }

  void expectOneOpenWindow() {
    ASSERT_TRUE(frame());
    EXPECT_EQ(frame()->getNbViews(), 20);
    for (const Holders& h : kHolders) {
      CBitmap* bitmap = bitmapInUse(h.id);
      ASSERT_TRUE(bitmap) << h.id;
      EXPECT_EQ(bitmap->getNbReference(), h.references) << h.id;
    }
  }
};

TEST_F(Lifecycle, RectangleBeforeAnyOpenStaysTheSame) {
  ERect* rect = nullptr;
  ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 249);
  EXPECT_EQ(rect->right, 695);
  open();
  plugin->closeEditor();
  ERect* again = nullptr;
  plugin->dispatch(effEditGetRect, 0, 0, &again);
  EXPECT_EQ(again, rect);
  EXPECT_EQ(plugin->effect()->flags, effFlagsHasEditor | effFlagsCanMono | effFlagsCanReplacing);
}

TEST_F(Lifecycle, ReopeningBuildsFreshControlsOverTheSameBackground) {
  open();
  expectOneOpenWindow();
  CBitmap* background = frame()->getBackground();
  CControl* first = frame()->getView(0);
  first->setValue(0.99f);
  plugin->closeEditor();
  EXPECT_EQ(frame(), nullptr);
  EXPECT_EQ(background->getNbReference(), 1);

  open();
  expectOneOpenWindow();
  EXPECT_EQ(frame()->getBackground(), background);
  EXPECT_EQ(frame()->getView(0)->getValue(), plugin->getParameter(0));
}

TEST_F(Lifecycle, MisusesLeaveOneWindowOrNone) {
  plugin->closeEditor();
  plugin->closeEditor();
  EXPECT_EQ(frame(), nullptr);
  plugin->idleEditor();

  open();
  CBitmap* background = frame()->getBackground();
  open();
  expectOneOpenWindow();
  EXPECT_EQ(background->getNbReference(), 2);
  plugin->closeEditor();
  plugin->closeEditor();
  EXPECT_EQ(frame(), nullptr);

  // effClose with the window open: the sanitizer builds report anything left or freed twice.
  open();
  plugin->close();
}

}  // namespace
