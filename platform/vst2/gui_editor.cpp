/*
 * Passes the host's editor calls on to a toolkit frame that derived editors build when the window
 * opens. While there is no frame the calls do nothing or answer false. A posted update only raises
 * a flag, and the next idle call runs update() on the UI thread.
 */
#include "vst2/gui_editor.h"

#include "gui/frame.h"

namespace {

// On false `key` stays unset, so callers test the result before using it.
bool keyOf(const VstKeyCode& code, gui::Key& key) {
  switch (code.virt) {
    case VKEY_LEFT:
      key = gui::Key::kLeft;
      return true;
    case VKEY_RIGHT:
      key = gui::Key::kRight;
      return true;
    case VKEY_UP:
      key = gui::Key::kUp;
      return true;
    case VKEY_DOWN:
      key = gui::Key::kDown;
      return true;
    case VKEY_RETURN:
    case VKEY_ENTER:
      key = gui::Key::kReturn;
      return true;
    case VKEY_ESCAPE:
      key = gui::Key::kEscape;
      return true;
    case VKEY_BACK:
      key = gui::Key::kBackspace;
      return true;
    default:
      return false;
  }
}

unsigned modifiersOf(const VstKeyCode& code) {
  unsigned modifiers = 0;
  if (code.modifier & MODIFIER_SHIFT) modifiers |= gui::kShift;
  if (code.modifier & MODIFIER_CONTROL) modifiers |= gui::kControl;
  if (code.modifier & MODIFIER_ALTERNATE) modifiers |= gui::kAlt;
  return modifiers;
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect)
    : AEffEditor(effect), rect(), frame(nullptr), updateFlag(false), knobMode(0), idledOnce(false), lastIdle(0) {
  // From here on the effect owns this editor and deletes it in its destructor, so the editor must
  // be allocated with new.
  if (effect) effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
  delete frame;
  frame = nullptr;
}

bool AEffGUIEditor::getRect(ERect** r) {
  if (!r) return false;
  *r = &rect;
  return true;
}

bool AEffGUIEditor::open(void* ptr) {
  AEffEditor::open(ptr);
  postUpdate();
  return true;
}

void AEffGUIEditor::close() {
  // The frame goes first, while systemWindow still holds the parent.
  delete frame;
  frame = nullptr;
  AEffEditor::close();
}

void AEffGUIEditor::idle() {
  if (updateFlag) {
    // Cleared before update() runs, so an update posted meanwhile is kept for the next idle.
    updateFlag = false;
    update();
  }
  if (frame) frame->idle();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
  if (!frame) return false;
  gui::Key key;
  if (keyOf(keyCode, key)) return frame->onKeyDown(key, modifiersOf(keyCode));
  // A printable key: virt 0 and the character itself.
  const VstInt32 c = keyCode.character;
  // Control characters and DEL are refused: 0x41 passes, 0x0d does not.
  return keyCode.virt == 0 && c >= 0x20 && c <= 0xff && c != 0x7f && frame->onCharacter(static_cast<uint32_t>(c));
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
  gui::Key key;
  return frame && keyOf(keyCode, key) && frame->onKeyUp(key, modifiersOf(keyCode));
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
  knobMode = mode;
  return true;
}

bool AEffGUIEditor::onWheel(float distance) {
  return frame && frame->wheel(frame->getMousePosition(), distance, 0);
}

void AEffGUIEditor::draw(ERect*) {
  if (frame) frame->draw();
}

void AEffGUIEditor::doIdleStuff() {
  if (!frame) return;
  const uint64_t now = frame->milliseconds();
  // The first call passes whatever the clock reads. After a pass at 1000 ms, a call at 1099
  // returns and one at 1100 goes on.
  if (idledOnce && now - lastIdle < kIdleIntervalMs) return;
  idledOnce = true;
  lastIdle = now;
  frame->redrawChanged();
  if (effect) effect->masterIdle();
}

void AEffGUIEditor::beginEdit(int32_t tag) {
  // A plain AudioEffect has no gesture calls; the cast then gives null and nothing is sent.
  if (AudioEffectX* x = dynamic_cast<AudioEffectX*>(effect)) x->beginEdit(tag);
}

void AEffGUIEditor::endEdit(int32_t tag) {
  if (AudioEffectX* x = dynamic_cast<AudioEffectX*>(effect)) x->endEdit(tag);
}
