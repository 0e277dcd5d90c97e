// The Win32 half: a top-level window with a message loop, input through
// SendInput, pixels read back from the window's device context.
#include <windows.h>

#include <chrono>
#include <cctype>
#include <cstdlib>

#include "real_window.h"

namespace realwindow {

namespace {
const int kScreenX = 16;  // px; away from the origin, so window and screen coordinates differ
const int kScreenY = 24;  // px
const wchar_t kClassName[] = L"RealWindowHost";

// Default handling posts no WM_QUIT when the window is destroyed, so pump() can still run
// afterwards.
LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// SWP_NOMOVE and SWP_NOSIZE make the four zeros count for nothing: the window keeps the place and
// size it was created with.
void showUnmanaged(HWND window) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

// SendInput only queues the event. The window receives it when pump() takes its messages, so pump
// between giving input and checking its effect.
void send(INPUT input) { SendInput(1, &input, sizeof(INPUT)); }

void sendKey(WORD key, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  // Without the extended flag these key codes stand for the arrows on the numeric keypad.
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  send(input);
}

// Buttons and wheel act wherever the pointer is, since no position is sent; call moveMouse()
// first. Only the wheel uses data.
void sendMouse(DWORD flags, DWORD data = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = data;
  send(input);
}
}  // namespace

struct HostWindow::Impl {
  HWND window = nullptr;
};

std::unique_ptr<HostWindow> HostWindow::open(int width, int height, std::string* why) {
  // The class is registered once per process. A failed registration leaves the flag false, so the
  // next open() tries again, while this one reports the failure through CreateWindowExW.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW c = {};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = hostProcedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = kClassName;
    registered = RegisterClassExW(&c) != 0;
  }
  std::unique_ptr<Impl> impl(new Impl);
  // A WS_POPUP window without border styles has no frame, so width and height are also its client
  // size and client (0, 0) lies at (kScreenX, kScreenY). WS_CLIPCHILDREN keeps the black
  // background from being painted over the editor.
  impl->window = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"host", WS_POPUP | WS_CLIPCHILDREN, kScreenX, kScreenY,
                                 width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!impl->window) {
    *why = "CreateWindowEx failed, error " + std::to_string(GetLastError());
    return nullptr;
  }
  // Shown without activation, wine leaves the window to itself instead of a
  // window manager, and then does not wait 2 s for one when it goes away.
  showUnmanaged(impl->window);
  SetForegroundWindow(impl->window);
  SetFocus(impl->window);
  std::unique_ptr<HostWindow> host(new HostWindow(std::move(impl)));
  // Wine resets its key state to the X server's when the pointer enters one of
  // its windows, which would drop a Shift held through SendInput: enter now.
  host->moveMouse(width / 2, height / 2);
  // Delivers the messages that showing, focusing and the pointer move have caused, before the
  // caller gets the window.
  host->pump(50, nullptr);
  return host;
}

HostWindow::HostWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HostWindow::~HostWindow() { destroy(); }

void* HostWindow::handle() const { return impl_->window; }

void* HostWindow::firstChild() const { return impl_->window ? GetWindow(impl_->window, GW_CHILD) : nullptr; }

int HostWindow::childCount() const {
  int count = 0;
  // Walks the siblings from the first child on, so grandchildren are not counted. After destroy()
  // firstChild() is null and the count is 0.
  for (HWND c = firstChild() ? static_cast<HWND>(firstChild()) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) ++count;
  return count;
}

bool HostWindow::childSize(void* child, int* width, int* height) const {
  HWND c = static_cast<HWND>(child);
  RECT r;
  // Only a live direct child of this window passes; on false the outputs stay untouched.
  if (!impl_->window || !IsWindow(c) || GetParent(c) != impl_->window || !GetClientRect(c, &r)) return false;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return true;
}

bool HostWindow::childSizeHint(void* child, int* width, int* height) const {
  RECT r;
  // Takes the outer rectangle, borders included, where childSize() takes the client area. The
  // parent is not compared here.
  if (!IsWindow(static_cast<HWND>(child)) || !GetWindowRect(static_cast<HWND>(child), &r)) return false;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return true;
}

void HostWindow::resize(int width, int height) {
  SetWindowPos(impl_->window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HostWindow::screenSize(int* width, int* height) const {
  *width = GetSystemMetrics(SM_CXSCREEN) - kScreenX;
  *height = GetSystemMetrics(SM_CYSCREEN) - kScreenY;
}

void HostWindow::destroy() {
  // Makes a second call harmless: a test may destroy the window early and the destructor still
  // runs destroy().
  if (!impl_->window) return;
  // This destroys the child windows too, so handles obtained from firstChild() are dead
  // afterwards.
  DestroyWindow(impl_->window);
  impl_->window = nullptr;
}

bool HostWindow::keepsKeysWhileMoving() const {
  // Wine's ntdll exports wine_get_version and Windows' own does not, so the answer is false under
  // wine and true on Windows.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
}

void HostWindow::requestRepaint() {
  // This only marks the areas as invalid. The WM_PAINT messages come with a later pump(), as
  // RDW_UPDATENOW is not given.
  RedrawWindow(impl_->window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void HostWindow::pump(int milliseconds, const std::function<void()>& idle) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // The test comes last, so even pump(0, idle) empties the queue and calls idle once.
  do {
    MSG message;
    // A null window handle takes messages for all windows of this thread, the editor's children
    // among them.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (idle) idle();
    // Waits up to 2 ms, or less if new input arrives, so the loop neither spins nor delays
    // messages.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
  } while (std::chrono::steady_clock::now() < end);
}

std::vector<uint32_t> HostWindow::capture(int width, int height) const {
  std::vector<uint32_t> pixels;
  // An empty result means there was no window or no bitmap; compare sizes before indexing into it.
  if (!impl_->window) return pixels;
  HDC source = GetDC(impl_->window);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so the first row in memory is the top row that
  // capture() promises.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The host's DC leaves out its children; the screen's has what is shown.
    HDC screen = GetDC(nullptr);
    POINT origin = {0, 0};
    ClientToScreen(impl_->window, &origin);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GDI may batch its drawing; the copy has to be finished before bits is read directly.
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    pixels.assign(p, p + static_cast<size_t>(width) * height);
    // The fourth byte of a BI_RGB pixel has no defined meaning. Clearing it lets pixels be
    // compared as plain 0x00RRGGBB values.
    for (uint32_t& v : pixels) v &= 0xffffff;
    // A bitmap must not be deleted while selected into a device context, so the old one goes back
    // first. Deleting it also frees bits, which pixels has copied by now.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(impl_->window, source);
  return pixels;
}

// Wine's window surfaces and the desktop hold 8 bits per channel.
std::vector<uint32_t> HostWindow::asShown(std::vector<uint32_t> pixels) const { return pixels; }

void HostWindow::moveMouse(int x, int y) {
  POINT p = {x, y};
  ClientToScreen(impl_->window, &p);
  // Absolute input is in 1/65536 of the primary screen; round up so the
  // system's truncation lands on the wanted pixel.
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // On a screen 1920 px wide, x = 84 is screen pixel 100 and gives 3414, which maps back to
  // 100.02, so pixel 100. Rounding down would give 3413, or 99.99, and land on pixel 99. The
  // product is formed in 64 bits because LONG would overflow from pixel 32768 on.
  input.mi.dx = static_cast<LONG>((static_cast<long long>(p.x) * 65536 + screenWidth - 1) / screenWidth);
  input.mi.dy = static_cast<LONG>((static_cast<long long>(p.y) * 65536 + screenHeight - 1) / screenHeight);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  send(input);
}

void HostWindow::pressLeft() { sendMouse(MOUSEEVENTF_LEFTDOWN); }

void HostWindow::releaseLeft() { sendMouse(MOUSEEVENTF_LEFTUP); }

void HostWindow::pressRight() { sendMouse(MOUSEEVENTF_RIGHTDOWN); }

void HostWindow::releaseRight() { sendMouse(MOUSEEVENTF_RIGHTUP); }

void HostWindow::takeMouse() {
  // Taking the capture makes a window of this thread that held it receive WM_CAPTURECHANGED. It is
  // released at once, so later mouse input goes to the window under the pointer again.
  SetCapture(impl_->window);
  ReleaseCapture();
}

// A negative count wraps in the DWORD and is read back as signed: -1 notch is sent as 4294967176,
// which means -120.
void HostWindow::wheel(int notches) { sendMouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(notches * WHEEL_DELTA)); }

void HostWindow::holdShift(bool down) { sendKey(VK_SHIFT, down); }

void HostWindow::typeLine(const std::string& text) {
  for (const char c : text) {
    // Digits and capitals are their own virtual keys; a lower-case letter types its capital's key.
    const WORD key = c == '.' ? VK_OEM_PERIOD : c == ' ' ? VK_SPACE : static_cast<WORD>(std::toupper(static_cast<unsigned char>(c)));
    sendKey(key, true);
    sendKey(key, false);
  }
  // Return ends the line even when text is empty.
  sendKey(VK_RETURN, true);
  sendKey(VK_RETURN, false);
}

void HostWindow::tapArrow(Arrow arrow) {
  WORD key = arrow == Arrow::kLeft ? VK_LEFT : arrow == Arrow::kRight ? VK_RIGHT : arrow == Arrow::kUp ? VK_UP : VK_DOWN;
  sendKey(key, true);
  sendKey(key, false);
}

}  // namespace realwindow
