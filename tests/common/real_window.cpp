/*
 * Covers the parts of the window helper that need no window-system calls of their own: the display
 * check, a wait loop that repeats pump() until a condition holds, and the text that says where two
 * captures differ.
 */
#include "real_window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace realwindow {

// Wine draws its windows on this X display too.
bool HostWindow::haveDisplay() {
  const char* name = std::getenv("DISPLAY");
  return name && *name;
}

bool HostWindow::pumpUntil(const std::function<bool()>& done, const std::function<void()>& idle,
                           int timeoutMilliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (!done()) {
    // The deadline answer comes from one more done() call, so it reflects the latest state.
    if (std::chrono::steady_clock::now() > end) return done();
    pump(10, idle);
  }
  return true;
}

std::string describeDifference(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual,
                               int width) {
  if (expected.size() != actual.size())
    return "sizes differ: " + std::to_string(expected.size()) + " vs " + std::to_string(actual.size()) + " px";
  size_t count = 0, first = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    // count++ == 0 holds only at the first mismatch, which fixes first while count goes on.
    if (expected[i] != actual[i] && count++ == 0) first = i;
  }
  if (!count) return "";
  char text[160];
  // With width 100, index 250 is reported as (50, 2).
  std::snprintf(text, sizeof text, "%lu px differ; first at (%d, %d): expected %06x, shown %06x",
                static_cast<unsigned long>(count), static_cast<int>(first % width), static_cast<int>(first / width),
                static_cast<unsigned>(expected[first]), static_cast<unsigned>(actual[first]));
  return text;
}

}  // namespace realwindow
