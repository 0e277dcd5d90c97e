// A bitmap lives as long as its last holder: the creator's reference, one
// per control that draws it and the frame's for its background; deleting
// the frame releases every control's references.
#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::solidBitmap;

class BitmapReferences : public toolkit_test::ToolkitTest {};

TEST_F(BitmapReferences, CountsFollowTheHolders) {
  openEditor(40, 20);
  CBitmap* background = solidBitmap(40, 20, 0x111111);
  CBitmap* track = solidBitmap(20, 5, 0x222222);
  CBitmap* handle = solidBitmap(5, 5, 0x333333);
  EXPECT_EQ(background->getNbReference(), 1);

  background->remember();
  EXPECT_EQ(background->getNbReference(), 2);
  background->forget();
  EXPECT_EQ(background->getNbReference(), 1);

  frame()->setBackground(background);
  frame()->addView(new CHorizontalSlider(CRect(0, 0, 20, 5), editor, 1, 0, 15, handle, track));
  frame()->addView(new CVerticalSwitch(CRect(20, 0, 25, 5), editor, 2, 2, 5, 2, track));
  frame()->addView(new CParamDisplay(CRect(0, 10, 20, 20), track));
  EXPECT_EQ(background->getNbReference(), 2);
  EXPECT_EQ(track->getNbReference(), 4);
  EXPECT_EQ(handle->getNbReference(), 2);

  frame()->setBackground(background);  // the same bitmap again changes nothing
  EXPECT_EQ(background->getNbReference(), 2);

  // Drop the creator's references: the controls keep the bitmaps alive.
  track->forget();
  handle->forget();
  frame()->draw();
  EXPECT_EQ(track->getNbReference(), 3);

  editor->close();
  EXPECT_EQ(editor->getFrame(), nullptr);
  EXPECT_EQ(background->getNbReference(), 1);  // track and handle are gone
  background->forget();
}

TEST_F(BitmapReferences, ReplacedBackgroundIsReleased) {
  openEditor(10, 10);
  CBitmap* first = solidBitmap(10, 10, 1);
  CBitmap* second = solidBitmap(10, 10, 2);
  frame()->setBackground(first);
  frame()->setBackground(second);
  EXPECT_EQ(first->getNbReference(), 1);
  EXPECT_EQ(second->getNbReference(), 2);
  EXPECT_EQ(pixel(3, 3), 2u);
  frame()->setBackground(nullptr);
  EXPECT_EQ(second->getNbReference(), 1);
  first->forget();
  second->forget();
}

}  // namespace
