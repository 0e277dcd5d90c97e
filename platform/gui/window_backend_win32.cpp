// Win32 back end: a child window of the host's HWND. Its messages arrive
// through the host's own message loop on the UI thread, so pumpEvents has
// nothing to do.
#include <windows.h>
#include <windowsx.h>

#include <chrono>
#include <cwchar>
#include <utility>
#include <vector>

#include "gui/module_resources.h"
#include "gui/window_backend.h"

namespace gui {
namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The class is registered while any window of this module exists and removed
// with the last one: Windows keeps a DLL's classes after it is unloaded, and a
// class left behind would point at code that is gone.
int liveWindows = 0;

HINSTANCE windowInstance() {
  void* module = moduleInstance();
  return module ? static_cast<HINSTANCE>(module) : GetModuleHandleW(nullptr);
}

// Two copies of the module in one process must not share a class name.
const wchar_t* className() {
  static wchar_t name[64];
  if (!name[0]) swprintf(name, 64, L"OrbivaneFrame%p", reinterpret_cast<void*>(&windowProcedure));
  return name;
}

bool acquireClass() {
  if (liveWindows == 0) {
    WNDCLASSEXW c = {};
    c.cbSize = sizeof(c);
    c.style = CS_DBLCLKS;
    c.lpfnWndProc = windowProcedure;
    c.hInstance = windowInstance();
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.lpszClassName = className();
    if (!RegisterClassExW(&c)) return false;
  }
  ++liveWindows;
  return true;
}

void releaseClass() {
  if (--liveWindows == 0) UnregisterClassW(className(), windowInstance());
}

// The key state as of the message being handled. Not the mouse message's own
// MK_SHIFT and MK_CONTROL: wine fills those from the X server's state, which
// misses keys that came through SendInput.
unsigned modifiers() {
  unsigned m = 0;
  if (GetKeyState(VK_SHIFT) < 0) m |= kShift;
  if (GetKeyState(VK_CONTROL) < 0) m |= kControl;
  if (GetKeyState(VK_MENU) < 0) m |= kAlt;
  return m;
}

unsigned mouseButtons(WPARAM keys) {
  unsigned b = 0;
  if (keys & MK_LBUTTON) b |= kLeftButton;
  if (keys & MK_RBUTTON) b |= kRightButton;
  if (keys & MK_MBUTTON) b |= kMiddleButton;
  return b;
}

Key keyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_LEFT: return Key::kLeft;
    case VK_RIGHT: return Key::kRight;
    case VK_UP: return Key::kUp;
    case VK_DOWN: return Key::kDown;
    case VK_RETURN: return Key::kReturn;
    case VK_ESCAPE: return Key::kEscape;
    case VK_BACK: return Key::kBackspace;
    default: return Key::kOtherKey;
  }
}

class Win32Window : public WindowBackend {
 public:
  static std::unique_ptr<WindowBackend> make(HWND parent, int width, int height, WindowEvents* events) {
    if (!parent || !IsWindow(parent) || width <= 0 || height <= 0 || !events) return nullptr;
    if (!acquireClass()) return nullptr;
    std::unique_ptr<Win32Window> self(new Win32Window(events));
    // The window procedure finds the object from WM_NCCREATE on.
    HWND window = CreateWindowExW(0, className(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width,
                                  height, parent, nullptr, windowInstance(), self.get());
    if (!window) return nullptr;
    return std::unique_ptr<WindowBackend>(self.release());
  }

  ~Win32Window() override {
    captured_ = false;  // the toolkit is going away: no gesture end to report
    if (window_) DestroyWindow(window_);
    // A parent destroyed first took the window with it; the class is ours either way.
    releaseClass();
  }

  void present(int left, int top, int right, int bottom) override {
    if (!window_ || left >= right || top >= bottom) return;
    RECT r = {left, top, right, bottom};
    InvalidateRect(window_, &r, FALSE);
    UpdateWindow(window_);
  }

  void pumpEvents() override {}

  void captureMouse(bool capture) override {
    if (!window_) return;
    if (capture) {
      captured_ = true;
      SetCapture(window_);
    } else if (captured_) {
      captured_ = false;
      if (GetCapture() == window_) ReleaseCapture();
    }
  }

  uint64_t milliseconds() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void* nativeHandle() override { return window_; }

  void resize(int width, int height) override {
    if (!window_ || width <= 0 || height <= 0) return;
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        if (dc) draw(dc);
        EndPaint(window_, &paint);
        return 0;
      }
      case WM_PRINTCLIENT:
        draw(reinterpret_cast<HDC>(wParam));
        return 0;
      case WM_ERASEBKGND:
        return 1;  // every pixel is painted; erasing first would only flicker
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK:
        // Keys reach a child only while it has the focus, as a clicked control does.
        if (GetFocus() != window_) SetFocus(window_);
        rememberPosition(lParam);
        events_->onMouseDown(lastX_, lastY_, mouseButtons(wParam),
                             modifiers() | (message == WM_LBUTTONDBLCLK ? kDoubleClick : 0u));
        return 0;
      case WM_MOUSEMOVE:
        rememberPosition(lParam);
        events_->onMouseMove(lastX_, lastY_, mouseButtons(wParam), modifiers());
        return 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP: {
        rememberPosition(lParam);
        unsigned released = message == WM_LBUTTONUP ? kLeftButton
                            : message == WM_RBUTTONUP ? kRightButton
                                                      : kMiddleButton;
        events_->onMouseUp(lastX_, lastY_, released, modifiers());
        return 0;
      }
      case WM_CAPTURECHANGED:
        // Lost in the middle of a drag (another window took the mouse): end the
        // drag, so the host sees the gesture's end.
        if (captured_ && reinterpret_cast<HWND>(lParam) != window_) {
          captured_ = false;
          events_->onCaptureLost();
        }
        return 0;
      case WM_MOUSEWHEEL: {
        POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // screen px
        ScreenToClient(window_, &p);
        float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        events_->onWheel(p.x, p.y, notches, modifiers());
        return 0;
      }
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;  // a host's dialog would take them for moving the focus
      case WM_CHAR:
        // A UTF-16 unit of a Unicode window: below 0x100 it is the Latin-1 code point.
        if (wParam >= 0x20 && wParam <= 0xff && wParam != 0x7f && events_->onCharacter(static_cast<uint32_t>(wParam)))
          return 0;
        break;
      case WM_KEYDOWN:
        if (events_->onKeyDown(keyOf(wParam), modifiers())) return 0;
        break;
      case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        captured_ = false;
        break;
      default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;

 private:
  explicit Win32Window(WindowEvents* events) : events_(events) {}

  void rememberPosition(LPARAM lParam) {
    // Signed: while the mouse is captured it may be left of or above the window.
    lastX_ = GET_X_LPARAM(lParam);
    lastY_ = GET_Y_LPARAM(lParam);
  }

  void draw(HDC dc) {
    PixelView view = events_->pixels();
    if (!view.pixels || view.width <= 0 || view.height <= 0) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = view.width;
    info.bmiHeader.biHeight = -view.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // B, G, R, unused: 0x00RRGGBB read as a little-endian word
    info.bmiHeader.biCompression = BI_RGB;
    // The paint region clips the copy to what needs it.
    StretchDIBits(dc, 0, 0, view.width, view.height, 0, 0, view.width, view.height, view.pixels, &info,
                  DIB_RGB_COLORS, SRCCOPY);
  }

  WindowEvents* events_;
  bool captured_ = false;
  int lastX_ = 0;  // px
  int lastY_ = 0;  // px
};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(window, message, wParam, lParam);
}

// A thread timer: the UI thread's message loop, the host's, runs it.
class ThreadTimer;
std::vector<std::pair<UINT_PTR, ThreadTimer*>> liveTimers;  // UI thread only

class ThreadTimer final : public IdleTimer {
 public:
  explicit ThreadTimer(Tick tick) : tick_(std::move(tick)) {}
  ~ThreadTimer() override {
    if (!id_) return;
    KillTimer(nullptr, id_);
    for (auto it = liveTimers.begin(); it != liveTimers.end(); ++it)
      if (it->second == this) {
        liveTimers.erase(it);
        break;
      }
  }
  bool begin(unsigned intervalMs) {
    id_ = SetTimer(nullptr, 0, intervalMs, &ThreadTimer::fire);
    if (id_) liveTimers.emplace_back(id_, this);
    return id_ != 0;
  }

 private:
  // A thread timer's id is the only way back to its object.
  static void CALLBACK fire(HWND, UINT, UINT_PTR id, DWORD) {
    for (auto& live : liveTimers)
      if (live.first == id) {
        live.second->tick_();
        return;
      }
  }

  Tick tick_;
  UINT_PTR id_ = 0;
};

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::create(void* parent, int width, int height, WindowEvents* events) {
  return Win32Window::make(static_cast<HWND>(parent), width, height, events);
}

std::unique_ptr<IdleTimer> IdleTimer::start(unsigned intervalMs, Tick tick, HostLoop*) {
  if (!tick || intervalMs == 0) return nullptr;
  std::unique_ptr<ThreadTimer> timer(new ThreadTimer(std::move(tick)));
  if (!timer->begin(intervalMs)) return nullptr;
  return timer;
}

}  // namespace gui
