// An edition's editor as every form embeds it: a window inside the host's
// (an X11 window id or an HWND), a size, an idle tick. The toolkit's editor
// base implements it; each form adapts it to its own view calls.
//
// Threads: every call on the host's UI thread.
#pragma once

#include <cstdint>

#include "editor_link.h"

namespace contract {

struct EditorKey {
  int32_t character;  // a character, or 0
  uint8_t virt;       // a virtual key (the toolkit's codes, VST 2's numbering), or 0
  uint8_t modifiers;  // shift 1, alternate 2, command 4, control 8
};

// The virtual keys an editor reacts to (EditorKey::virt).
enum EditorVirtualKey : uint8_t {
  kKeyBack = 1,
  kKeyReturn = 4,
  kKeyEscape = 6,
  kKeyLeft = 11,
  kKeyUp = 12,
  kKeyRight = 13,
  kKeyDown = 14,
  kKeyEnter = 19,  // on the numeric keypad
};

enum EditorKeyModifier : uint8_t { kKeyShift = 1, kKeyAlternate = 2, kKeyCommand = 4, kKeyControl = 8 };

class Editor {
 public:
  virtual ~Editor() = default;
  // The window's size in pixels now: open or not, at the current scale.
  virtual void size(int32_t* width, int32_t* height) = 0;
  // Builds the window inside `parent`; a second open replaces the window.
  virtual bool open(void* parent) = 0;
  virtual void close() = 0;
  // The form's periodic tick (about 30 a second): follows the values, redraws.
  virtual void idle() = 0;
  virtual bool keyDown(const EditorKey&) { return false; }
  virtual bool keyUp(const EditorKey&) { return false; }
  virtual bool wheel(float) { return false; }
  virtual bool setKnobMode(int32_t) { return false; }
  // The host's UI scale (1 for 100 %): an editor with sizes takes its nearest
  // and answers true; the window follows at the next idle.
  virtual bool setHostScale(double) { return false; }
};

}  // namespace contract
