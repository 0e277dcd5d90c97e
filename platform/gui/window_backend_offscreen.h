// The offscreen back end: no window at all. It records what the toolkit
// presents and runs on a clock that only moves when told, so tests can
// drive a frame through its WindowEvents and read its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/window_backend.h"

namespace gui {

class OffscreenWindow : public WindowBackend {
 public:
  struct Area {
    int left, top, right, bottom;  // px; right, bottom exclusive
  };

  OffscreenWindow(void* parent, int width, int height, WindowEvents* events);

  void present(int left, int top, int right, int bottom) override;
  void pumpEvents() override {}
  void captureMouse(bool capture) override { captured = capture; }
  uint64_t milliseconds() override { return clock(); }
  void* nativeHandle() override { return nullptr; }
  void resize(int w, int h) override {
    if (w > 0 && h > 0) width = w, height = h;
  }

  void* getParent() const { return parent; }
  int getWidth() const { return width; }
  int getHeight() const { return height; }
  WindowEvents* getEvents() const { return events; }
  bool isCaptured() const { return captured; }
  // Everything presented since the last clearPresented.
  const std::vector<Area>& presented() const { return areas; }
  void clearPresented() { areas.clear(); }

  // The clock of every offscreen window, ms; starts at 0.
  static uint64_t clock();
  // How many offscreen windows were made so far.
  static int made();
  // Moves the clock on; each idle timer of the offscreen clock (IdleTimer
  // started without a host loop) that is due ticks once.
  static void advanceClock(uint64_t ms);
  // The idle timers running on the offscreen clock.
  static int runningTimers();

 private:
  void* parent;
  int width;
  int height;
  WindowEvents* events;
  bool captured;
  std::vector<Area> areas;
};

}  // namespace gui
