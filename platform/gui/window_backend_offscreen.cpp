/*
 * Replaces the window system with recorded state and a process-wide clock that advanceClock alone
 * moves. A timer started without a host loop joins a shared list and leaves it when destroyed;
 * advanceClock walks that list and runs the ticks that are due.
 */
#include "gui/window_backend_offscreen.h"

#include <algorithm>
#include <utility>

namespace gui {
namespace {

uint64_t offscreenClock = 0;  // ms
// Only counts up: destroying a window does not lower it.
int windowsMade = 0;

class ClockTimer;
// Not owning: each timer adds and removes itself.
std::vector<ClockTimer*> clockTimers;

class ClockTimer final : public IdleTimer {
 public:
  ClockTimer(unsigned intervalMs, Tick tick)
      : interval(intervalMs), due(offscreenClock + intervalMs), tick(std::move(tick)) {
    clockTimers.push_back(this);
  }
  ~ClockTimer() override { clockTimers.erase(std::find(clockTimers.begin(), clockTimers.end(), this)); }

  const unsigned interval;  // ms
  uint64_t due;             // ms of the offscreen clock
  const Tick tick;
};

}  // namespace

std::unique_ptr<IdleTimer> IdleTimer::start(unsigned intervalMs, Tick tick, HostLoop* loop) {
  if (loop) return onHostLoop(intervalMs, std::move(tick), loop);
  if (!tick || intervalMs == 0) return nullptr;
  return std::unique_ptr<IdleTimer>(new ClockTimer(intervalMs, std::move(tick)));
}

std::unique_ptr<WindowBackend> WindowBackend::create(void* parent, int width, int height, WindowEvents* events) {
  return std::unique_ptr<WindowBackend>(new OffscreenWindow(parent, width, height, events));
}

OffscreenWindow::OffscreenWindow(void* parent, int width, int height, WindowEvents* events)
    : parent(parent), width(width), height(height), events(events), captured(false) {
  ++windowsMade;
}

void OffscreenWindow::present(int left, int top, int right, int bottom) {
  areas.push_back(Area{left, top, right, bottom});
}

uint64_t OffscreenWindow::clock() { return offscreenClock; }

int OffscreenWindow::made() { return windowsMade; }

void OffscreenWindow::advanceClock(uint64_t ms) {
  offscreenClock += ms;
  // A tick may stop timers, its own included.
  const std::vector<ClockTimer*> running = clockTimers;
  // Timers started by a tick are not in the copy and wait for the next advance.
  for (ClockTimer* timer : running) {
    // The search comes first because an earlier tick may have destroyed this timer, leaving its
    // pointer dangling.
    if (std::find(clockTimers.begin(), clockTimers.end(), timer) == clockTimers.end() || timer->due > offscreenClock)
      continue;
    // Counted from the new time, so missed intervals are not made up: at 16 ms, advancing from 0
    // to 100 ticks once and sets 116.
    timer->due = offscreenClock + timer->interval;
    timer->tick();
  }
}

int OffscreenWindow::runningTimers() { return static_cast<int>(clockTimers.size()); }

}  // namespace gui
