/*
 * Backs every window with plain records: the factory builds objects that log presented rectangles,
 * while one clock and one creation count serve them all.
 */
#include "gui/window_backend_offscreen.h"

namespace gui {
namespace {

uint64_t offscreenClock = 0;  // ms
int windowsMade = 0;

}  // namespace

// Accepts any arguments, so a null parent or zero size still yields a window.
std::unique_ptr<WindowBackend> WindowBackend::create(void* parent, int width, int height, WindowEvents* events) {
  return std::unique_ptr<WindowBackend>(new OffscreenWindow(parent, width, height, events));
}

OffscreenWindow::OffscreenWindow(void* parent, int width, int height, WindowEvents* events)
    : parent(parent), width(width), height(height), events(events), captured(false) {
  ++windowsMade;
}

// Keeps rectangles in call order, unclipped and unmerged, empty ones included.
void OffscreenWindow::present(int left, int top, int right, int bottom) {
  areas.push_back(Area{left, top, right, bottom});
}

uint64_t OffscreenWindow::clock() { return offscreenClock; }

int OffscreenWindow::made() { return windowsMade; }

// Steps add up across windows: 16 then 16 reads 32.
void OffscreenWindow::advanceClock(uint64_t ms) { offscreenClock += ms; }

}  // namespace gui
