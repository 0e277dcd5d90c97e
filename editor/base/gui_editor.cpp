/*
 * Passes a host's window calls on to a toolkit frame and the frame's edits back to the host
 * through the link. The frame pointer doubles as the open flag: a derived editor creates it after
 * the base open, close deletes it, and key, wheel and draw calls do nothing while it is null.
 * Changes made elsewhere are pulled at idle: first the mailbox, then a posted update, then the
 * frame's own idle.
 */
#include "gui_editor.h"

#include "gui/frame.h"

namespace {

// Leaves `key` unset when it returns false, so callers test the result before they use it.
bool keyOf(const contract::EditorKey& code, gui::Key& key) {
  switch (code.virt) {
    case contract::kKeyLeft:
      key = gui::Key::kLeft;
      return true;
    case contract::kKeyRight:
      key = gui::Key::kRight;
      return true;
    case contract::kKeyUp:
      key = gui::Key::kUp;
      return true;
    case contract::kKeyDown:
      key = gui::Key::kDown;
      return true;
    case contract::kKeyReturn:
    case contract::kKeyEnter:
      key = gui::Key::kReturn;
      return true;
    case contract::kKeyEscape:
      key = gui::Key::kEscape;
      return true;
    case contract::kKeyBack:
      key = gui::Key::kBackspace;
      return true;
    default:
      return false;
  }
}

unsigned modifiersOf(const contract::EditorKey& code) {
  unsigned modifiers = 0;
  if (code.modifiers & contract::kKeyShift) modifiers |= gui::kShift;
  if (code.modifiers & contract::kKeyControl) modifiers |= gui::kControl;
  if (code.modifiers & contract::kKeyAlternate) modifiers |= gui::kAlt;
  return modifiers;
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(contract::EditorLink* link, int32_t numParameters)
    : link(link),
      rect(),
      frame(nullptr),
      systemWindow(nullptr),
      numParameters(numParameters),
      updateFlag(false),
      knobMode(0),
      idledOnce(false),
      lastIdle(0) {}

AEffGUIEditor::~AEffGUIEditor() {
  delete frame;
  frame = nullptr;
}

void AEffGUIEditor::size(int32_t* width, int32_t* height) {
  if (width) *width = rect.width();
  if (height) *height = rect.height();
}

bool AEffGUIEditor::open(void* parent) {
  systemWindow = parent;
  if (link)
    for (int32_t index = 0; index < numParameters; ++index) link->takeChanged(index);
  postUpdate();
  return true;
}

void AEffGUIEditor::close() {
  delete frame;
  frame = nullptr;
  systemWindow = nullptr;
}

void AEffGUIEditor::followChanges() {
  if (!link) return;
  for (int32_t index = 0; index < numParameters; ++index)
    if (link->takeChanged(index)) setParameter(index, link->parameter(index));
}

void AEffGUIEditor::idle() {
  // Comes before the flag test: the base setParameter posts an update, which then runs in this
  // same idle.
  if (frame) followChanges();
  if (updateFlag) {
    // Cleared before the call, so an update posted from inside update() survives until the next
    // idle.
    updateFlag = false;
    update();
  }
  if (frame) frame->idle();
}

bool AEffGUIEditor::keyDown(const contract::EditorKey& code) {
  if (!frame) return false;
  gui::Key key;
  if (keyOf(code, key)) return frame->onKeyDown(key, modifiersOf(code));
  // A printable key: virt 0 and the character itself.
  const int32_t c = code.character;
  return code.virt == 0 && c >= 0x20 && c <= 0xff && c != 0x7f && frame->onCharacter(static_cast<uint32_t>(c));
}

bool AEffGUIEditor::keyUp(const contract::EditorKey& code) {
  gui::Key key;
  return frame && keyOf(code, key) && frame->onKeyUp(key, modifiersOf(code));
}

bool AEffGUIEditor::setKnobMode(int32_t mode) {
  knobMode = mode;
  return true;
}

bool AEffGUIEditor::wheel(float distance) { return frame && frame->wheel(frame->getMousePosition(), distance, 0); }

void AEffGUIEditor::draw() {
  if (frame) frame->draw();
}

void AEffGUIEditor::doIdleStuff() {
  if (!frame) return;
  const uint64_t now = frame->milliseconds();
  // idledOnce lets the first call through whatever the clock reads. After that, with lastIdle at
  // 1000, a call at 1099 returns and one at 1100 goes on.
  if (idledOnce && now - lastIdle < kIdleIntervalMs) return;
  idledOnce = true;
  lastIdle = now;
  frame->redrawChanged();
  if (link) link->hostIdle();
}

void AEffGUIEditor::beginEdit(int32_t tag) {
  if (link) link->beginEdit(tag);
}

void AEffGUIEditor::endEdit(int32_t tag) {
  if (link) link->endEdit(tag);
}
