// The X11 half: a connection of the test's own, like a host's, separate from
// the one the editor opens; input is injected with XTest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "real_window.h"

namespace realwindow {

namespace {
// Opens a window of the test's own on its own display connection, injects pointer and key input
// through XTest, and reads back the window's pixels and children. All methods share the one Impl,
// whose connection outlives the window: destroy clears the window id, and only the destructor
// closes the display. Input and resize requests end in a sync, so the server has taken them in
// when the method returns, but another client's answer still needs time in pump. Both capture and
// asShown yield 0xRRGGBB values, so an expected picture put through asShown can be compared with a
// captured one.
const int kScreenX = 16;  // px; away from the origin, so window and screen coordinates differ
const int kScreenY = 24;  // px
}  // namespace

// It has no destructor: whoever drops an Impl with an open display must close that display first,
// as the XTest branch in open does.
struct HostWindow::Impl {
  Display* display = nullptr;
  Window window = 0;

  // The round trip sends buffered requests and waits until the server has processed them; False
  // keeps queued events for drain.
  void sync() { XSync(display, False); }

  // Events are read only to be dropped. XPending is asked first because XNextEvent blocks on an
  // empty queue.
  void drain() {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }
};

std::unique_ptr<HostWindow> HostWindow::open(int width, int height, std::string* why) {
  std::unique_ptr<Impl> impl(new Impl);
  // A server that resets when its last client leaves refuses connections for a moment.
  for (int attempt = 0; attempt < 50 && !impl->display; ++attempt) {
    impl->display = XOpenDisplay(nullptr);
    // Fifty tries with 20 ms after each failed one: a missing server costs about a second before
    // open gives up.
    if (!impl->display) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!impl->display) {
    *why = std::string("cannot open display ") + (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
    return nullptr;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(impl->display, &event, &error, &major, &minor)) {
    XCloseDisplay(impl->display);
    *why = "the X server has no XTest";
    return nullptr;
  }
  Display* d = impl->display;
  int screen = DefaultScreen(d);
  XSetWindowAttributes attributes = {};
  // Placed where asked and left alone by any window manager.
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(d, screen);
  attributes.event_mask = StructureNotifyMask;
  // Depth and visual are copied from the root window, which is why capture and asShown can use the
  // masks of the default visual.
  impl->window = XCreateWindow(d, RootWindow(d, screen), kScreenX, kScreenY, width, height, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
                               &attributes);
  XMapRaised(d, impl->window);
  // Setting the focus on a window that is not yet viewable is an X error, so this blocks until the
  // server reports the window mapped.
  for (;;) {
    XEvent e;
    XWindowEvent(d, impl->window, StructureNotifyMask, &e);
    if (e.type == MapNotify) break;
  }
  // Keys go to the window under the pointer inside the focused window.
  XSetInputFocus(d, impl->window, RevertToParent, CurrentTime);
  impl->sync();
  return std::unique_ptr<HostWindow>(new HostWindow(std::move(impl)));
}

HostWindow::HostWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The window goes first, as destroying it needs the connection. An earlier call of destroy does no
// harm, since the id is then 0.
HostWindow::~HostWindow() {
  destroy();
  XCloseDisplay(impl_->display);
}

// The window id itself is carried in the pointer, not an address to read from; after destroy it is
// null.
void* HostWindow::handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(impl_->window)); }

namespace {
// Window 0 gives an empty list without asking the server, so child counts still work after
// destroy. Xlib allocates the array, hence the XFree once it is copied.
std::vector<Window> childrenOf(Display* display, Window window) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> result;
  if (window && XQueryTree(display, window, &root, &parent, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}
}  // namespace

// The server lists children from bottom to top, so this is the lowest in stacking order.
void* HostWindow::firstChild() const {
  std::vector<Window> children = childrenOf(impl_->display, impl_->window);
  return children.empty() ? nullptr : reinterpret_cast<void*>(static_cast<uintptr_t>(children.front()));
}

int HostWindow::childCount() const { return static_cast<int>(childrenOf(impl_->display, impl_->window).size()); }

// The id is looked up among the present children first, because asking for the attributes of a
// window already gone raises an X error, which by default ends the process. The outputs are
// written only on success.
bool HostWindow::childSize(void* child, int* width, int* height) const {
  std::vector<Window> children = childrenOf(impl_->display, impl_->window);
  Window id = static_cast<Window>(reinterpret_cast<uintptr_t>(child));
  bool found = false;
  for (Window c : children) found = found || c == id;
  XWindowAttributes a;
  if (!found || !XGetWindowAttributes(impl_->display, id, &a)) return false;
  *width = a.width;
  *height = a.height;
  return true;
}

// False unless the child has set a program size; a base size, if also given, must match it. A size
// of 695 by 249 with a base of 0 by 0 is thus refused.
bool HostWindow::childSizeHint(void* child, int* width, int* height) const {
  XSizeHints hints;
  long supplied = 0;
  Window id = static_cast<Window>(reinterpret_cast<uintptr_t>(child));
  if (!XGetWMNormalHints(impl_->display, id, &hints, &supplied) || !(hints.flags & PSize)) return false;
  // Hosts differ in which they read; both must say the same.
  if ((hints.flags & PBaseSize) && (hints.base_width != hints.width || hints.base_height != hints.height)) return false;
  *width = hints.width;
  *height = hints.height;
  return true;
}

void HostWindow::resize(int width, int height) {
  XResizeWindow(impl_->display, impl_->window, width, height);
  impl_->sync();
}

// The room right of and below the window's origin, not the whole screen: 1024 by 768 gives 1008 by
// 744.
void HostWindow::screenSize(int* width, int* height) const {
  *width = DisplayWidth(impl_->display, DefaultScreen(impl_->display)) - kScreenX;
  *height = DisplayHeight(impl_->display, DefaultScreen(impl_->display)) - kScreenY;
}

// The server destroys all child windows along with their parent, including those made by another
// client.
void HostWindow::destroy() {
  if (!impl_->window) return;
  XDestroyWindow(impl_->display, impl_->window);
  impl_->window = 0;
  impl_->sync();
}

bool HostWindow::keepsKeysWhileMoving() const { return true; }

// Covers the window with another of the same place and size, then removes it, so that the server
// itself finds the area exposed. The window must still exist, as its position is read first.
void HostWindow::requestRepaint() {
  Display* d = impl_->display;
  XWindowAttributes a;
  XGetWindowAttributes(d, impl_->window, &a);
  XSetWindowAttributes attributes = {};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
  Window cover = XCreateWindow(d, DefaultRootWindow(d), a.x, a.y, a.width, a.height, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(d, cover);
  impl_->sync();
  XDestroyWindow(d, cover);
  impl_->sync();
}

// The body runs at least once, even for 0 ms, and then about every 2 ms; an empty idle function is
// allowed.
void HostWindow::pump(int milliseconds, const std::function<void()>& idle) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    impl_->drain();
    if (idle) idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
}

namespace {
// Bits of one channel's mask and where they start.
void maskBits(unsigned long mask, int* shift, int* bits) {
  *shift = *bits = 0;
  // A zero mask has no set bit to stop the first loop. For 0xF800 the loops give shift 11 and 5
  // bits.
  if (!mask) return;
  while (!((mask >> *shift) & 1)) ++*shift;
  while ((mask >> (*shift + *bits)) & 1) ++*bits;
}

// A channel of a pixel read back, widened to 8 bits; below 8 bits it reads
// back as its top bits, the rest zero.
unsigned channelOf(unsigned long pixel, unsigned long mask) {
  int shift, bits;
  maskBits(mask, &shift, &bits);
  unsigned long v = (pixel & mask) >> shift;
  // Five bits all set, 31, become 248; a 10-bit channel loses its lowest two bits.
  return static_cast<unsigned>(bits >= 8 ? v >> (bits - 8) : v << (8 - bits));
}

// The 8-bit value c kept to what a channel of this mask holds.
uint32_t keptOf(uint32_t c, unsigned long mask) {
  int shift, bits;
  maskBits(mask, &shift, &bits);
  // With 5 bits the mask is 0xF8, so 0xFF becomes 0xF8, the same 248 that channelOf reads back.
  return bits >= 8 ? c : c & (0xffu << (8 - bits)) & 0xffu;
}
}  // namespace

// The image includes visible child windows of the same depth, so an embedded editor shows in it.
// An empty vector means the server gave no image.
std::vector<uint32_t> HostWindow::capture(int width, int height) const {
  std::vector<uint32_t> pixels;
  XImage* image = XGetImage(impl_->display, impl_->window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  Visual* visual = DefaultVisual(impl_->display, DefaultScreen(impl_->display));
  pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      pixels[static_cast<size_t>(y) * width + x] = channelOf(p, visual->red_mask) << 16 |
                                                   channelOf(p, visual->green_mask) << 8 |
                                                   channelOf(p, visual->blue_mask);
    }
  }
  XDestroyImage(image);
  return pixels;
}

std::vector<uint32_t> HostWindow::asShown(std::vector<uint32_t> pixels) const {
  Visual* visual = DefaultVisual(impl_->display, DefaultScreen(impl_->display));
  for (uint32_t& p : pixels) {
    p = keptOf(p >> 16 & 0xff, visual->red_mask) << 16 | keptOf(p >> 8 & 0xff, visual->green_mask) << 8 |
        keptOf(p & 0xff, visual->blue_mask);
  }
  return pixels;
}

// XTest takes screen coordinates: with the window at (16, 24), point (40, 60) is sent as (56, 84).
void HostWindow::moveMouse(int x, int y) {
  Window child;
  int rootX, rootY;
  Display* d = impl_->display;
  XTranslateCoordinates(d, impl_->window, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
  impl_->sync();
}

void HostWindow::pressLeft() {
  XTestFakeButtonEvent(impl_->display, Button1, True, CurrentTime);
  impl_->sync();
}

void HostWindow::releaseLeft() {
  XTestFakeButtonEvent(impl_->display, Button1, False, CurrentTime);
  impl_->sync();
}

void HostWindow::pressRight() {
  XTestFakeButtonEvent(impl_->display, Button3, True, CurrentTime);
  impl_->sync();
}

void HostWindow::releaseRight() {
  XTestFakeButtonEvent(impl_->display, Button3, False, CurrentTime);
  impl_->sync();
}

void HostWindow::takeMouse() {}

// X has no wheel event here, only clicks of buttons 4 (up) and 5 (down), one per notch: -3 clicks
// button 5 three times, and 0 sends nothing.
void HostWindow::wheel(int notches) {
  unsigned button = notches > 0 ? Button4 : Button5;
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(impl_->display, button, True, CurrentTime);
    XTestFakeButtonEvent(impl_->display, button, False, CurrentTime);
  }
  impl_->sync();
}

void HostWindow::holdShift(bool down) {
  XTestFakeKeyEvent(impl_->display, XKeysymToKeycode(impl_->display, XK_Shift_L), down, CurrentTime);
  impl_->sync();
}

// Each character is a press and release of its key with no modifier added; Return ends the line,
// and one sync at the end covers the whole batch.
void HostWindow::typeLine(const std::string& text) {
  auto tap = [this](KeySym sym) {
    KeyCode code = XKeysymToKeycode(impl_->display, sym);
    XTestFakeKeyEvent(impl_->display, code, True, CurrentTime);
    XTestFakeKeyEvent(impl_->display, code, False, CurrentTime);
  };
  // Latin-1 keysyms are their characters.
  for (const char c : text) tap(c == '.' ? XK_period : c == ' ' ? XK_space : static_cast<KeySym>(c));
  tap(XK_Return);
  impl_->sync();
}

void HostWindow::tapArrow(Arrow arrow) {
  KeySym sym = arrow == Arrow::kLeft ? XK_Left : arrow == Arrow::kRight ? XK_Right : arrow == Arrow::kUp ? XK_Up : XK_Down;
  KeyCode code = XKeysymToKeycode(impl_->display, sym);
  XTestFakeKeyEvent(impl_->display, code, True, CurrentTime);
  XTestFakeKeyEvent(impl_->display, code, False, CurrentTime);
  impl_->sync();
}

}  // namespace realwindow
