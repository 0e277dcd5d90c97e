// Input given through the window system (XTest, SendInput) reaches the toolkit
// in window coordinates with its buttons and modifiers; a captured drag keeps
// reporting when the pointer leaves the window; wheel notches and arrow keys
// arrive as such.
#include "backend_fixture.h"

namespace {

// Gives each test a window that has settled and an event log that starts empty, so that exact
// counts such as one down per click hold.
class BackendInput : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skip or a failed assertion in the base SetUp returns only from that function, so control
    // still gets here, with no window to pump.
    if (!window) return;
    settle();
    toolkit.events.clear();
  }

  void TearDown() override {
    // Releases Shift here rather than in the test that holds it, because a failed ASSERT leaves
    // the test body early. The host is null when the test was skipped.
    if (host) host->holdShift(false);
  }

  void settle() {
    host->pump(30, [&] { idle(); });
  }

  // Pumps until `count` events of `kind` arrived.
  std::vector<FakeToolkit::Event> await(FakeToolkit::Kind kind, size_t count) {
    // The result holds all events of the kind so far, possibly more than `count`, so callers that
    // need an exact number assert the size themselves.
    host->pumpUntil([&] { return toolkit.of(kind).size() >= count; }, [&] { idle(); });
    return toolkit.of(kind);
  }
};

TEST_F(BackendInput, ClickArrivesAsDownAndUpAtTheWindowPosition) {
  host->click(30, 41);
  // The up follows the down, so once it has arrived the down can be read from the log without
  // another wait.
  auto ups = await(FakeToolkit::kUp, 1);
  auto downs = toolkit.of(FakeToolkit::kDown);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].x, 30);
  EXPECT_EQ(downs[0].y, 41);
  EXPECT_EQ(downs[0].buttons, gui::kLeftButton);
  EXPECT_EQ(downs[0].modifiers, 0u);
  EXPECT_EQ(ups[0].x, 30);
  EXPECT_EQ(ups[0].y, 41);
  EXPECT_EQ(ups[0].buttons, gui::kLeftButton);
}

TEST_F(BackendInput, MoveWithoutButtonsReportsNoButtons) {
  host->moveMouse(100, 60);
  host->pumpUntil([&] {
    auto moves = toolkit.of(FakeToolkit::kMove);
    // Waits for the final position, not for the first move, since moves from points on the way may
    // be recorded before it.
    return !moves.empty() && moves.back().x == 100 && moves.back().y == 60;
  }, [&] { idle(); });
  auto moves = toolkit.of(FakeToolkit::kMove);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().x, 100);
  EXPECT_EQ(moves.back().y, 60);
  EXPECT_EQ(moves.back().buttons, 0u);
}

TEST_F(BackendInput, CapturedDragWithShiftReportsOutsideTheWindow) {
  host->holdShift(true);
  host->moveMouse(50, 50);
  host->pressLeft();
  await(FakeToolkit::kDown, 1);
  window->captureMouse(true);
  host->moveMouse(300, 180);  // over the host, beyond the child's right and bottom edges
  host->pumpUntil([&] {
    auto moves = toolkit.of(FakeToolkit::kMove);
    return !moves.empty() && moves.back().x == 300;
  }, [&] { idle(); });
  // The button goes up while the capture still holds; the pointer is outside the child, so the up
  // at (300, 180) depends on it.
  host->releaseLeft();
  auto ups = await(FakeToolkit::kUp, 1);
  window->captureMouse(false);

  auto downs = toolkit.of(FakeToolkit::kDown);
  auto moves = toolkit.of(FakeToolkit::kMove);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].modifiers, unsigned(gui::kShift));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().x, 300);
  EXPECT_EQ(moves.back().y, 180);
  EXPECT_EQ(moves.back().buttons, gui::kLeftButton);
  if (host->keepsKeysWhileMoving()) {
    EXPECT_EQ(moves.back().modifiers, unsigned(gui::kShift));
  }
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].x, 300);
  EXPECT_EQ(ups[0].y, 180);
}

TEST_F(BackendInput, AfterCaptureEndsTheWindowNoLongerSeesTheOutside) {
  host->moveMouse(50, 50);
  host->pressLeft();
  await(FakeToolkit::kDown, 1);
  window->captureMouse(true);
  host->releaseLeft();
  await(FakeToolkit::kUp, 1);
  window->captureMouse(false);
  settle();
  // Drops the moves made up to here, so the loop below judges only those after the capture ended.
  toolkit.events.clear();
  host->moveMouse(300, 180);
  // The move outside should leave no event to wait for. This one back inside does, and a stray
  // move at x = 300 would have been sent before it.
  host->moveMouse(60, 60);
  auto moves = await(FakeToolkit::kMove, 1);
  settle();
  // Reads the log afresh after the second settle, so late moves count too: 60 passes, 300 is not
  // below 240.
  for (const auto& m : toolkit.of(FakeToolkit::kMove)) EXPECT_LT(m.x, kFrameWidth) << "move at " << m.x;
}

TEST_F(BackendInput, WheelNotchesArriveWithTheirDirection) {
  host->moveMouse(70, 20);
  host->wheel(1);
  host->wheel(-1);
  auto wheels = await(FakeToolkit::kWheel, 2);
  ASSERT_EQ(wheels.size(), 2u);
  EXPECT_EQ(wheels[0].distance, 1.0f);
  EXPECT_EQ(wheels[1].distance, -1.0f);
  EXPECT_EQ(wheels[0].x, 70);
  EXPECT_EQ(wheels[0].y, 20);
}

TEST_F(BackendInput, ArrowKeysArriveAsTheirKeys) {
  host->click(70, 20);  // a clicked window has the keyboard
  const struct {
    realwindow::Arrow press;
    gui::Key expected;
  } cases[] = {{realwindow::Arrow::kLeft, gui::Key::kLeft},
               {realwindow::Arrow::kRight, gui::Key::kRight},
               {realwindow::Arrow::kUp, gui::Key::kUp},
               {realwindow::Arrow::kDown, gui::Key::kDown}};
  for (const auto& c : cases) host->tapArrow(c.press);
  auto keys = await(FakeToolkit::kKey, 4);
  ASSERT_EQ(keys.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(keys[i].buttons, static_cast<unsigned>(cases[i].expected)) << i;
}

}  // namespace
