// The seam between the toolkit and a window system. The toolkit renders into
// its own pixel buffer; a back end only creates the child window, shows the
// buffer and delivers mouse and key events. One source file per back end
// (Win32, X11, offscreen), chosen by the build.
//
// Threads: every call, and every event delivered, is on the host's UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace gui {

// Modifier bits of input events.
enum Modifiers : unsigned {
  kShift = 1u << 0,
  kControl = 1u << 1,
  kAlt = 1u << 2,
  kDoubleClick = 1u << 3,  // on a press: the second of a double-click
};

enum MouseButton : unsigned { kLeftButton = 1u << 0, kRightButton = 1u << 1, kMiddleButton = 1u << 2 };

// Keys the toolkit reacts to; others arrive as kOtherKey. Printable keys
// also arrive as characters (onCharacter).
enum class Key { kLeft, kRight, kUp, kDown, kOtherKey, kReturn, kEscape, kBackspace };

// Pixel buffer: 0x00RRGGBB per pixel, row after row, top row first.
struct PixelView {
  const uint32_t* pixels;
  int width;   // px
  int height;  // px
};

// What a back end calls when the window system reports something; px are
// window coordinates.
class WindowEvents {
 public:
  virtual ~WindowEvents() {}
  virtual void onMouseDown(int x, int y, unsigned buttons, unsigned modifiers) = 0;
  virtual void onMouseMove(int x, int y, unsigned buttons, unsigned modifiers) = 0;
  // buttons: the one released.
  virtual void onMouseUp(int x, int y, unsigned buttons, unsigned modifiers) = 0;
  // The window system took the mouse away during a capture (another window
  // grabbed it): no release will come.
  virtual void onCaptureLost() = 0;
  // distance: +1 per notch away from the user (wheel up)
  virtual void onWheel(int x, int y, float distance, unsigned modifiers) = 0;
  // Returns true when the key was used.
  virtual bool onKeyDown(Key key, unsigned modifiers) = 0;
  // A typed character, as a Latin-1 code point (0x20 .. 0xff, not 0x7f).
  // Returns true when it was used.
  virtual bool onCharacter(uint32_t character) { return false; }
  // The window needs its content: the back end then presents the current buffer.
  virtual PixelView pixels() = 0;
};

class WindowBackend {
 public:
  // A child window of `parent` (HWND on Windows, X11 Window id on Linux, ignored
  // offscreen) of the given size at the parent's origin; null if it cannot be made.
  static std::unique_ptr<WindowBackend> create(void* parent, int width, int height, WindowEvents* events);
  virtual ~WindowBackend() {}  // destroys the window

  // Show these pixels of the buffer now (left, top inclusive; right, bottom exclusive).
  virtual void present(int left, int top, int right, int bottom) = 0;
  // Deliver pending window-system events (X11 has no loop of its own: host idle calls this).
  virtual void pumpEvents() = 0;
  // Keep mouse events coming to this window while a drag is under way.
  virtual void captureMouse(bool capture) = 0;
  // Milliseconds on a monotonic clock, for the toolkit's idle pacing.
  virtual uint64_t milliseconds() = 0;
  // The native window handle (HWND, X11 Window id), or null offscreen.
  virtual void* nativeHandle() = 0;
  // The same window at a new size, still at the parent's origin.
  virtual void resize(int width, int height) = 0;
};

// A periodic tick on the UI thread, for forms whose host makes no idle call
// of its own to the editor.
class IdleTimer {
 public:
  using Tick = std::function<void()>;

  // The host's own loop, for systems where only the host's loop runs on its
  // UI thread (X11). A form whose host has one hands it in.
  class HostLoop {
   public:
    // Calls tick() every intervalMs on the UI thread until stopTimer; false
    // when the host refused. One timer at a time per loop object.
    virtual bool startTimer(unsigned intervalMs, const Tick* tick) = 0;
    virtual void stopTimer() = 0;

   protected:
    ~HostLoop() = default;
  };

  // Starts the tick; null when it cannot run. Win32: a timer of the UI
  // thread's message loop (`loop` unused). X11: the host's loop runs it (null
  // without one). Offscreen: the loop if given, else the offscreen clock
  // (OffscreenWindow::advanceClock).
  static std::unique_ptr<IdleTimer> start(unsigned intervalMs, Tick tick, HostLoop* loop);
  virtual ~IdleTimer() {}  // stops it

 protected:
  // The tick on the host's loop, what every back end does with one.
  static std::unique_ptr<IdleTimer> onHostLoop(unsigned intervalMs, Tick tick, HostLoop* loop);

  static constexpr unsigned kIntervalMs = 16;  // the forms' editor tick, about 60 a second
};

}  // namespace gui
