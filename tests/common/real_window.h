// Real windows for tests: a top-level window such as a host gives an editor,
// input through the window system's own path (XTest, SendInput), and the
// pixels a person would see. One source per window system, picked by the build.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace realwindow {

enum class Arrow { kLeft, kRight, kUp, kDown };

// A visible, unobscured top-level window at a fixed place on the screen.
// Tests that use one must not run beside each other (ctest RESOURCE_LOCK).
class HostWindow {
 public:
  // True when DISPLAY names a display; tests skip without one.
  static bool haveDisplay();
  // Null, with the reason in *why, when the display cannot be used.
  static std::unique_ptr<HostWindow> open(int width, int height, std::string* why);
  ~HostWindow();

  // What a host hands the editor: the HWND or the X11 Window id.
  void* handle() const;
  // Its first direct child (what hosts take for the editor's window), or null.
  void* firstChild() const;
  // Size of one of its children in px; false if there is no such child.
  bool childSize(void* child, int* width, int* height) const;
  // The size a host reads off the child to size its own window to it: the
  // WM_NORMAL_HINTS size on X11, the window's own size on Windows.
  bool childSizeHint(void* child, int* width, int* height) const;
  int childCount() const;
  // Makes the window width x height px, as a host does when a plug-in asks.
  void resize(int width, int height);
  // The screen's size in px: a capture must lie on it.
  void screenSize(int* width, int* height) const;
  // Destroys the window now, as a host that forgets effEditClose does.
  void destroy();
  // Makes the window system ask the editor for its content again. X11: another
  // window covers this one and goes (an Expose). Windows: the host invalidates
  // its window and children, since an uncovered window is restored from the
  // system's own copy (the desktop compositor, or wine's window surface).
  void requestRepaint();
  // False where a key held through the test's input is forgotten once the
  // pointer moves: wine takes the X server's key state whenever it warps the
  // pointer, and the X server never saw a key that SendInput gave.
  bool keepsKeysWhileMoving() const;

  // Lets the window system deliver what is pending for `milliseconds`,
  // calling `idle` (the host's effEditIdle) about every 10 ms.
  void pump(int milliseconds, const std::function<void()>& idle);
  // The same until `done` answers true or `timeoutMilliseconds` pass; answers done().
  bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& idle,
                 int timeoutMilliseconds = 3000);

  // The window's pixels as shown now, 0x00RRGGBB, row after row, top row
  // first, from its origin.
  std::vector<uint32_t> capture(int width, int height) const;
  // `pixels` as this screen can show them: with fewer than 8 bits of a
  // channel the low bits are lost.
  std::vector<uint32_t> asShown(std::vector<uint32_t> pixels) const;

  // Input as a person gives it; x, y in px of this window.
  void moveMouse(int x, int y);
  void pressLeft();
  void releaseLeft();
  void pressRight();
  void releaseRight();
  // The host's own window takes the mouse, as a host's menu or drag does
  // (Windows: SetCapture; X11 has no such event, so this does nothing there).
  void takeMouse();
  void wheel(int notches);  // + away from the user
  void holdShift(bool down);
  void tapArrow(Arrow arrow);
  // Types digits, '.', ' ' and lower-case letters key by key, then Return.
  void typeLine(const std::string& text);
  void click(int x, int y) {
    moveMouse(x, y);
    pressLeft();
    releaseLeft();
  }

  struct Impl;

 private:
  explicit HostWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A short description of where two pictures differ, or empty when they are equal.
std::string describeDifference(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual,
                               int width);

}  // namespace realwindow
