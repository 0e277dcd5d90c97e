// A back-end window in a real host window, with a stand-in for the toolkit
// behind it that serves a picture and records every event delivered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "real_window.h"
#include "gui/window_backend.h"

struct FakeToolkit : gui::WindowEvents {
  enum Kind { kDown, kMove, kUp, kWheel, kKey, kCaptureLost };
  struct Event {
    Kind kind;
    int x, y;            // px; 0 for keys
    unsigned buttons;    // mouse: gui::MouseButton bits; key: the gui::Key
    unsigned modifiers;  // gui::Modifiers bits
    float distance;      // wheel notches
  };

  FakeToolkit(int w, int h) : width(w), height(h), buffer(static_cast<size_t>(w) * h) { paint(0); }

  // A picture in which neighbouring pixels and every bit of each channel differ.
  void paint(uint32_t seed) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        buffer[static_cast<size_t>(y) * width + x] =
            ((x * 37u + y * 11u + seed) & 0xff) << 16 | ((x * 5u ^ y * 23u ^ seed) & 0xff) << 8 |
            ((x + y * 3u + seed * 7u) & 0xff);
  }

  void onMouseDown(int x, int y, unsigned b, unsigned m) override { events.push_back({kDown, x, y, b, m, 0}); }
  void onMouseMove(int x, int y, unsigned b, unsigned m) override { events.push_back({kMove, x, y, b, m, 0}); }
  void onMouseUp(int x, int y, unsigned b, unsigned m) override { events.push_back({kUp, x, y, b, m, 0}); }
  void onCaptureLost() override { events.push_back({kCaptureLost, 0, 0, 0, 0, 0}); }
  void onWheel(int x, int y, float d, unsigned m) override { events.push_back({kWheel, x, y, 0, m, d}); }
  bool onKeyDown(gui::Key k, unsigned m) override {
    events.push_back({kKey, 0, 0, static_cast<unsigned>(k), m, 0});
    return true;
  }
  gui::PixelView pixels() override {
    ++pixelRequests;
    return {buffer.data(), width, height};
  }

  // Events of one kind, in order.
  std::vector<Event> of(Kind kind) const {
    std::vector<Event> result;
    for (const Event& e : events)
      if (e.kind == kind) result.push_back(e);
    return result;
  }

  int width, height;  // px
  std::vector<uint32_t> buffer;
  std::vector<Event> events;
  int pixelRequests = 0;
};

// A 240 x 120 px back-end window at the origin of a 320 x 200 px host window,
// so that the pointer can leave the child without leaving the host.
class BackendTest : public ::testing::Test {
 protected:
  static constexpr int kHostWidth = 320, kHostHeight = 200;    // px
  static constexpr int kFrameWidth = 240, kFrameHeight = 120;  // px

  void SetUp() override {
    if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
    std::string why;
    host = realwindow::HostWindow::open(kHostWidth, kHostHeight, &why);
    ASSERT_TRUE(host) << why;
    window = gui::WindowBackend::create(host->handle(), kFrameWidth, kFrameHeight, &toolkit);
    ASSERT_TRUE(window);
  }

  // What the host's idle call does for the editor.
  void idle() { window->pumpEvents(); }

  FakeToolkit toolkit{kFrameWidth, kFrameHeight};
  std::unique_ptr<realwindow::HostWindow> host;
  std::unique_ptr<gui::WindowBackend> window;
};
