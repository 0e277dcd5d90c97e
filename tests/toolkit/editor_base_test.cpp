// The editor base: its size, the frame's life from open to close (or to the
// editor's end), the link's mailbox followed at idle while the window is
// open, a posted update run at the next idle, and editor calls that arrive
// while no window is open.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::FakeLink;
using toolkit_test::solidBitmap;

class CountingEditor : public toolkit_test::TestEditor {
 public:
  using TestEditor::TestEditor;
  void update() override { ++updates; }
  void setParameter(int32_t index, float value) override {
    followed.emplace_back(index, value);
    TestEditor::setParameter(index, value);
  }
  int updates = 0;
  std::vector<std::pair<int32_t, float>> followed;
};

TEST(EditorBase, SizeOpenCloseAndUpdates) {
  FakeLink link;
  CountingEditor* editor = new CountingEditor(&link, 30, 20);

  int32_t width = 0, height = 0;
  editor->size(&width, &height);
  EXPECT_EQ(width, 30);
  EXPECT_EQ(height, 20);

  // Closed: nothing to route, nothing to draw, and the mailbox stays as it is.
  EXPECT_FALSE(editor->keyDown({0, contract::kKeyRight, 0}));
  EXPECT_FALSE(editor->wheel(1.0f));
  link.post(4, 0.75f);
  editor->close();
  editor->idle();
  editor->doIdleStuff();
  editor->draw();
  EXPECT_EQ(editor->getFrame(), nullptr);
  EXPECT_TRUE(editor->followed.empty());
  EXPECT_TRUE(link.changed[4]);

  // Open empties it: the controls built next read the values themselves.
  int parent = 0;
  EXPECT_TRUE(editor->open(&parent));
  EXPECT_FALSE(link.changed[4]);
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
  EXPECT_TRUE(editor->followed.empty());

  // Each changed index once, in index order, with the link's value as of the idle.
  link.post(12, 0.25f);
  link.post(0, 0.5f);
  link.post(12, 0.125f);
  editor->idle();
  EXPECT_EQ(editor->followed, (std::vector<std::pair<int32_t, float>>{{0, 0.5f}, {12, 0.125f}}));
  EXPECT_EQ(editor->updates, 2);
  editor->idle();
  EXPECT_EQ(editor->followed.size(), 2u);
  editor->setParameter(99, 0.5f);
  EXPECT_TRUE(editor->isUpdatePosted());
  editor->idle();
  EXPECT_EQ(editor->updates, 3);

  EXPECT_TRUE(editor->setKnobMode(2));
  EXPECT_EQ(editor->getKnobMode(), 2);

  CBitmap* track = solidBitmap(10, 10, 0x123456);
  editor->getFrame()->addView(new CHorizontalSlider(CRect(0, 0, 10, 10), editor, 0, 0, 5, track, track));
  editor->close();
  EXPECT_EQ(editor->getFrame(), nullptr);
  EXPECT_EQ(track->getNbReference(), 1);
  editor->close();

  // Destroying the editor with the window open takes the frame with it.
  editor->open(&parent);
  editor->getFrame()->addView(new CHorizontalSlider(CRect(0, 0, 10, 10), editor, 0, 0, 5, track, track));
  EXPECT_EQ(track->getNbReference(), 3);
  delete editor;
  EXPECT_EQ(track->getNbReference(), 1);
  track->forget();
}

TEST(EditorBase, DrawRepaintsEverything) {
  FakeLink link;
  CountingEditor editor(&link, 10, 10);
  editor.open(nullptr);
  CBitmap* background = solidBitmap(10, 10, 0x00ff00);
  editor.getFrame()->setBackground(background);
  background->forget();
  editor.idle();
  auto* window = static_cast<gui::OffscreenWindow*>(editor.getFrame()->getBackend());
  window->clearPresented();
  editor.draw();
  ASSERT_EQ(window->presented().size(), 1u);
  EXPECT_EQ(window->presented()[0].right, 10);
  EXPECT_EQ(editor.getFrame()->pixels().pixels[55], 0x00ff00u);
}

// The offscreen idle timer ticks on the offscreen clock, or on a host loop
// given to it; it stops when it goes.
TEST(IdleTimer, TicksOnItsClockUntilItGoes) {
  int ticks = 0;
  const int before = gui::OffscreenWindow::runningTimers();
  {
    auto timer = gui::IdleTimer::start(16, [&] { ++ticks; }, nullptr);
    ASSERT_TRUE(timer);
    EXPECT_EQ(gui::OffscreenWindow::runningTimers(), before + 1);
    gui::OffscreenWindow::advanceClock(15);
    EXPECT_EQ(ticks, 0);
    gui::OffscreenWindow::advanceClock(1);
    EXPECT_EQ(ticks, 1);
    gui::OffscreenWindow::advanceClock(100);  // one tick per advance, however long
    EXPECT_EQ(ticks, 2);
    gui::OffscreenWindow::advanceClock(15);
    EXPECT_EQ(ticks, 2);
  }
  EXPECT_EQ(gui::OffscreenWindow::runningTimers(), before);
  gui::OffscreenWindow::advanceClock(1000);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(gui::IdleTimer::start(0, [] {}, nullptr));
  EXPECT_FALSE(gui::IdleTimer::start(16, nullptr, nullptr));

  // A timer that stops itself from its own tick.
  std::unique_ptr<gui::IdleTimer> self;
  self = gui::IdleTimer::start(10, [&] { ++ticks, self.reset(); }, nullptr);
  gui::OffscreenWindow::advanceClock(10);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(self);

  struct Loop : gui::IdleTimer::HostLoop {
    bool startTimer(unsigned intervalMs, const gui::IdleTimer::Tick* t) override {
      if (refuse) return false;
      interval = intervalMs, tick = t;
      return true;
    }
    void stopTimer() override { tick = nullptr; }
    bool refuse = false;
    unsigned interval = 0;
    const gui::IdleTimer::Tick* tick = nullptr;
  } loop;
  auto onLoop = gui::IdleTimer::start(33, [&] { ticks += 10; }, &loop);
  ASSERT_TRUE(onLoop);
  EXPECT_EQ(loop.interval, 33u);
  EXPECT_EQ(gui::OffscreenWindow::runningTimers(), before);
  ASSERT_TRUE(loop.tick);
  (*loop.tick)();
  EXPECT_EQ(ticks, 13);
  onLoop.reset();
  EXPECT_EQ(loop.tick, nullptr);
  loop.refuse = true;
  EXPECT_FALSE(gui::IdleTimer::start(33, [] {}, &loop));
}

}  // namespace
