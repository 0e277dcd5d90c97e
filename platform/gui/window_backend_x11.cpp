// X11 back end: a child window of the host's window on a display connection
// of our own. The host's Display* belongs to a thread of the host, so it is
// never used; every call here runs on the host's UI thread, and events are
// read only when the host's idle call reaches pumpEvents.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <utility>
#include <vector>

#include "gui/window_backend.h"

namespace gui {
namespace {

// Xlib's default error handler ends the process, which would take the host
// with it: a parent destroyed before the editor closes, or a bad parent id,
// must only fail quietly. While one of our calls runs, errors on our own
// connections are recorded and dropped, and errors on any other connection
// go on to the handler that was there before.
std::vector<Display*> guardedDisplays;
std::vector<Display*> failedDisplays;
XErrorHandler previousHandler = nullptr;
int guardDepth = 0;

int dropOwnErrors(Display* display, XErrorEvent* error) {
  if (std::find(guardedDisplays.begin(), guardedDisplays.end(), display) != guardedDisplays.end()) {
    if (std::find(failedDisplays.begin(), failedDisplays.end(), display) == failedDisplays.end())
      failedDisplays.push_back(display);
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

class ErrorGuard {
 public:
  explicit ErrorGuard(Display* display) : display_(display) {
    if (guardDepth++ == 0) previousHandler = XSetErrorHandler(dropOwnErrors);
    guardedDisplays.push_back(display_);
  }
  ~ErrorGuard() {
    guardedDisplays.erase(std::find(guardedDisplays.begin(), guardedDisplays.end(), display_));
    if (--guardDepth == 0) {
      XErrorHandler current = XSetErrorHandler(previousHandler);
      // Someone installed a handler of their own meanwhile: keep theirs.
      if (current != dropOwnErrors) XSetErrorHandler(current);
    }
  }
  // True when the server reported an error for this connection since the last call.
  bool failed() {
    auto end = std::remove(failedDisplays.begin(), failedDisplays.end(), display_);
    bool any = end != failedDisplays.end();
    failedDisplays.erase(end, failedDisplays.end());
    return any;
  }

 private:
  Display* display_;
};

unsigned modifiersOf(unsigned state) {
  unsigned m = 0;
  if (state & ShiftMask) m |= kShift;
  if (state & ControlMask) m |= kControl;
  if (state & Mod1Mask) m |= kAlt;
  return m;
}

unsigned buttonsOf(unsigned state) {
  unsigned b = 0;
  if (state & Button1Mask) b |= kLeftButton;
  if (state & Button2Mask) b |= kMiddleButton;
  if (state & Button3Mask) b |= kRightButton;
  return b;
}

unsigned buttonOf(unsigned button) {
  switch (button) {
    case Button1: return kLeftButton;
    case Button2: return kMiddleButton;
    case Button3: return kRightButton;
    default: return 0;
  }
}

Key keyOf(KeySym sym) {
  switch (sym) {
    case XK_Left: case XK_KP_Left: return Key::kLeft;
    case XK_Right: case XK_KP_Right: return Key::kRight;
    case XK_Up: case XK_KP_Up: return Key::kUp;
    case XK_Down: case XK_KP_Down: return Key::kDown;
    case XK_Return: case XK_KP_Enter: return Key::kReturn;
    case XK_Escape: return Key::kEscape;
    case XK_BackSpace: return Key::kBackspace;
    default: return Key::kOtherKey;
  }
}

int maskShift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

int maskBits(unsigned long mask) {
  int bits = 0;
  for (; mask; mask >>= 1) bits += mask & 1;
  return bits;
}

// One 8-bit channel scaled into a visual's mask.
unsigned long channelInto(uint32_t value8, unsigned long mask) {
  int bits = maskBits(mask);
  unsigned long scaled = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
  return (scaled << maskShift(mask)) & mask;
}

class X11Window : public WindowBackend {
 public:
  static std::unique_ptr<WindowBackend> make(Window parent, int width, int height, WindowEvents* events) {
    if (!parent || width <= 0 || height <= 0 || !events) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    std::unique_ptr<X11Window> self(new X11Window(display, events, width, height));
    if (!self->build(parent)) return nullptr;
    return std::unique_ptr<WindowBackend>(self.release());
  }

  ~X11Window() override {
    {
      ErrorGuard guard(display_);
      if (grabbed_) XUngrabPointer(display_, CurrentTime);
      if (image_) {
        image_->data = nullptr;  // the pixels belong to the toolkit or to staging_
        XDestroyImage(image_);
      }
      if (gc_) XFreeGC(display_, gc_);
      if (window_) XDestroyWindow(display_, window_);
      if (colormap_) XFreeColormap(display_, colormap_);
      XSync(display_, True);
      guard.failed();  // forgets this connection's errors: a later one may get the same address
    }
    XCloseDisplay(display_);
  }

  void present(int left, int top, int right, int bottom) override {
    PixelView view = events_->pixels();
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min({right, width_, view.width});
    bottom = std::min({bottom, height_, view.height});
    if (!view.pixels || left >= right || top >= bottom) return;
    ErrorGuard guard(display_);
    XImage* image = imageOf(view, left, top, right, bottom);
    if (!image) return;
    XPutImage(display_, window_, gc_, image, left, top, left, top, right - left, bottom - top);
    XFlush(display_);
  }

  void pumpEvents() override {
    ErrorGuard guard(display_);
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      handle(event);
    }
  }

  void captureMouse(bool capture) override {
    ErrorGuard guard(display_);
    if (capture && !grabbed_) {
      // During a press the server already holds an implicit grab; this makes it
      // last until the toolkit lets go, whatever the buttons do.
      grabbed_ = XGrabPointer(display_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                              GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    } else if (!capture && grabbed_) {
      XUngrabPointer(display_, CurrentTime);
      grabbed_ = false;
    }
    XFlush(display_);
  }

  uint64_t milliseconds() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void* nativeHandle() override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

  void resize(int width, int height) override {
    if (width <= 0 || height <= 0) return;
    ErrorGuard guard(display_);
    width_ = width;
    height_ = height;
    setSizeHints();
    XResizeWindow(display_, window_, width_, height_);
    XSync(display_, False);
  }

 private:
  X11Window(Display* display, WindowEvents* events, int width, int height)
      : display_(display), events_(events), width_(width), height_(height) {}

  bool build(Window parent) {
    ErrorGuard guard(display_);
    int screen = DefaultScreen(display_);
    XVisualInfo info;
    Visual* visual = DefaultVisual(display_, screen);
    int depth = DefaultDepth(display_, screen);
    if (visual->c_class != TrueColor) {
      if (!XMatchVisualInfo(display_, screen, 24, TrueColor, &info)) return false;
      visual = info.visual;
      depth = info.depth;
    }
    XSetWindowAttributes attributes = {};
    unsigned long valueMask = CWBackPixmap | CWBorderPixel | CWEventMask | CWColormap;
    attributes.background_pixmap = None;  // we fill every pixel; no flash of a server colour
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    // A colormap of our own visual, so a host window of another visual is no mismatch.
    if (visual == DefaultVisual(display_, screen)) {
      attributes.colormap = DefaultColormap(display_, screen);
    } else {
      colormap_ = XCreateColormap(display_, RootWindow(display_, screen), visual, AllocNone);
      attributes.colormap = colormap_;
    }
    window_ = XCreateWindow(display_, parent, 0, 0, width_, height_, 0, depth, InputOutput, visual, valueMask,
                            &attributes);
    XSync(display_, False);
    if (guard.failed()) {
      window_ = 0;  // the server made none
      return false;
    }
    visual_ = visual;
    depth_ = depth;
    direct_ = depth == 24 || depth == 32;
    direct_ = direct_ && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    direct_ = direct_ && bitsPerPixel(depth) == 32;

    setSizeHints();
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XMapWindow(display_, window_);
    // The host may move or resize the child as soon as open returns.
    XSync(display_, False);
    return !guard.failed();
  }

  // Hosts that size their window from the child read these hints.
  void setSizeHints() {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    hints->flags = PSize | PBaseSize | PMinSize | PMaxSize;
    hints->width = hints->base_width = hints->min_width = hints->max_width = width_;
    hints->height = hints->base_height = hints->min_height = hints->max_height = height_;
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
  }

  int bitsPerPixel(int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display_, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
  }

  // An image of the buffer, or of the given part converted to the visual's layout.
  XImage* imageOf(const PixelView& view, int left, int top, int right, int bottom) {
    if (image_ && (imageWidth_ != view.width || imageHeight_ != view.height)) {
      image_->data = nullptr;
      XDestroyImage(image_);
      image_ = nullptr;
    }
    if (!image_) {
      image_ = XCreateImage(display_, visual_, depth_, ZPixmap, 0, nullptr, view.width, view.height, 32, 0);
      if (!image_) return nullptr;
      imageWidth_ = view.width;
      imageHeight_ = view.height;
      if (direct_) {
        // Our buffer holds 0x00RRGGBB in this machine's byte order; Xlib swaps
        // for a server of the other order.
        uint32_t probe = 1;
        image_->byte_order = *reinterpret_cast<unsigned char*>(&probe) ? LSBFirst : MSBFirst;
      } else {
        staging_.assign((static_cast<size_t>(image_->bytes_per_line) * view.height + 3) / 4, 0);
        image_->data = reinterpret_cast<char*>(staging_.data());
      }
    }
    if (direct_) {
      image_->data = reinterpret_cast<char*>(const_cast<uint32_t*>(view.pixels));
      return image_;
    }
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        uint32_t p = view.pixels[static_cast<size_t>(y) * view.width + x];
        XPutPixel(image_, x, y,
                  channelInto((p >> 16) & 0xff, visual_->red_mask) | channelInto((p >> 8) & 0xff, visual_->green_mask) |
                      channelInto(p & 0xff, visual_->blue_mask));
      }
    }
    return image_;
  }

  // The second press of the left button within kDoubleClickMs near the first;
  // a third press starts afresh.
  bool isDoubleClick(const XButtonEvent& e) {
    constexpr Time kDoubleClickMs = 400;
    constexpr int kSlopPx = 4;
    const bool twice = e.button == Button1 && lastPressTime_ != 0 && e.time - lastPressTime_ <= kDoubleClickMs &&
                       std::abs(e.x - lastPressX_) <= kSlopPx && std::abs(e.y - lastPressY_) <= kSlopPx;
    lastPressTime_ = twice || e.button != Button1 ? 0 : e.time;
    lastPressX_ = e.x;
    lastPressY_ = e.y;
    return twice;
  }

  void handle(XEvent& event) {
    switch (event.type) {
      case Expose: {
        XExposeEvent& e = event.xexpose;
        exposeLeft_ = std::min(exposeLeft_, e.x);
        exposeTop_ = std::min(exposeTop_, e.y);
        exposeRight_ = std::max(exposeRight_, e.x + e.width);
        exposeBottom_ = std::max(exposeBottom_, e.y + e.height);
        if (e.count == 0) {
          present(exposeLeft_, exposeTop_, exposeRight_, exposeBottom_);
          exposeLeft_ = exposeTop_ = INT32_MAX;
          exposeRight_ = exposeBottom_ = INT32_MIN;
        }
        break;
      }
      case ButtonPress: {
        XButtonEvent& e = event.xbutton;
        unsigned modifiers = modifiersOf(e.state);
        if (e.button == Button4 || e.button == Button5) {
          events_->onWheel(e.x, e.y, e.button == Button4 ? 1.0f : -1.0f, modifiers);
        } else if (unsigned button = buttonOf(e.button)) {
          if (isDoubleClick(e)) modifiers |= kDoubleClick;
          events_->onMouseDown(e.x, e.y, button | buttonsOf(e.state), modifiers);
        }
        break;
      }
      case ButtonRelease: {
        XButtonEvent& e = event.xbutton;
        if (unsigned button = buttonOf(e.button)) events_->onMouseUp(e.x, e.y, button, modifiersOf(e.state));
        break;
      }
      case MotionNotify: {
        // Only the latest position of a run of motion matters.
        while (XPending(display_)) {
          XEvent next;
          XPeekEvent(display_, &next);
          if (next.type != MotionNotify) break;
          XNextEvent(display_, &event);
        }
        XMotionEvent& e = event.xmotion;
        events_->onMouseMove(e.x, e.y, buttonsOf(e.state), modifiersOf(e.state));
        break;
      }
      case KeyPress: {
        XKeyEvent& e = event.xkey;
        const Key key = keyOf(XLookupKeysym(&e, 0));
        events_->onKeyDown(key, modifiersOf(e.state));
        // Latin-1 keysyms are their own code points.
        KeySym typed = 0;
        char bytes[8];
        if (key == Key::kOtherKey && !(e.state & ControlMask) &&
            XLookupString(&e, bytes, sizeof bytes, &typed, nullptr) > 0 && typed >= 0x20 && typed <= 0xff &&
            typed != 0x7f)
          events_->onCharacter(static_cast<uint32_t>(typed));
        break;
      }
      default:
        break;
    }
  }

  Display* display_;
  WindowEvents* events_;
  int width_;   // px
  int height_;  // px
  Window window_ = 0;
  Colormap colormap_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  bool direct_ = false;  // the buffer's layout is the visual's
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  int imageWidth_ = 0;   // px
  int imageHeight_ = 0;  // px
  std::vector<uint32_t> staging_;
  bool grabbed_ = false;
  Time lastPressTime_ = 0;  // ms of the server's clock; 0 for none
  int lastPressX_ = 0, lastPressY_ = 0;  // px
  int exposeLeft_ = INT32_MAX, exposeTop_ = INT32_MAX, exposeRight_ = INT32_MIN, exposeBottom_ = INT32_MIN;
};

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::create(void* parent, int width, int height, WindowEvents* events) {
  return X11Window::make(static_cast<Window>(reinterpret_cast<uintptr_t>(parent)), width, height, events);
}

// Nothing of ours runs on the host's UI thread but what its own loop calls.
std::unique_ptr<IdleTimer> IdleTimer::start(unsigned intervalMs, Tick tick, HostLoop* loop) {
  return onHostLoop(intervalMs, std::move(tick), loop);
}

}  // namespace gui
