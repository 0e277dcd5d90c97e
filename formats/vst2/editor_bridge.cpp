/*
 * Joins a contract::Editor to a VST 2 effect in both directions. Calls from the host are forwarded
 * to the editor, and the editor's own calls come back through the link methods to the effect.
 * Parameter changes take a third path: parameterChanged raises a flag per index and takeChanged
 * lowers it, so the storing thread never calls into the editor. Without an editor the forwarded
 * calls do nothing or answer false.
 */
#include "editor_bridge.h"

#include <cstdio>
#include <cstring>

EditorBridge::EditorBridge(AudioEffectX* effect, int32_t numParameters)
    : AEffEditor(effect),
      numParameters_(numParameters),
      changed_(new (std::nothrow) std::atomic<bool>[static_cast<size_t>(numParameters)]),
      rect_() {
  // The allocation may have failed, which attach checks afterwards. The flags get an explicit
  // false because new[] need not initialise them.
  if (changed_)
    for (int32_t i = 0; i < numParameters_; ++i) changed_[i].store(false, std::memory_order_relaxed);
}

// The editor goes first: closing, it may still use its link.
EditorBridge::~EditorBridge() { editor_.reset(); }

void EditorBridge::parameterChanged(int32_t index) {
  // The unsigned comparison also rejects negative indices: -1 becomes 4294967295. Several changes
  // before a take merge into one flag.
  if (static_cast<uint32_t>(index) < static_cast<uint32_t>(numParameters_))
    changed_[index].store(true, std::memory_order_relaxed);
}

bool EditorBridge::getRect(ERect** rect) {
  if (!rect || !editor_) return false;
  int32_t width = 0, height = 0;
  editor_->size(&width, &height);
  rect_.top = 0;
  rect_.left = 0;
  // ERect holds 16-bit fields, hence the narrowing. The caller gets a pointer to the member, valid
  // while the bridge lives and rewritten by the next call.
  rect_.bottom = static_cast<int16_t>(height);
  rect_.right = static_cast<int16_t>(width);
  *rect = &rect_;
  return true;
}

bool EditorBridge::open(void* ptr) {
  AEffEditor::open(ptr);
  return editor_ && editor_->open(ptr);
}

void EditorBridge::close() {
  // Reverse order of open: the editor closes before the base class does.
  if (editor_) editor_->close();
  AEffEditor::close();
}

void EditorBridge::idle() {
  if (editor_) editor_->idle();
}

namespace {

contract::EditorKey keyOf(const VstKeyCode& code) { return {code.character, code.virt, code.modifier}; }

}  // namespace

bool EditorBridge::onKeyDown(VstKeyCode& keyCode) { return editor_ && editor_->keyDown(keyOf(keyCode)); }
bool EditorBridge::onKeyUp(VstKeyCode& keyCode) { return editor_ && editor_->keyUp(keyOf(keyCode)); }
bool EditorBridge::setKnobMode(VstInt32 mode) { return editor_ && editor_->setKnobMode(mode); }
bool EditorBridge::onWheel(float distance) { return editor_ && editor_->wheel(distance); }

float EditorBridge::parameter(int32_t index) { return effect->getParameter(index); }
void EditorBridge::beginEdit(int32_t index) { effectX()->beginEdit(index); }
void EditorBridge::performEdit(int32_t index, float value) { effect->setParameterAutomated(index, value); }
void EditorBridge::endEdit(int32_t index) { effectX()->endEdit(index); }

bool EditorBridge::takeChanged(int32_t index) {
  // The exchange reads and clears in one step, so a change arriving between the two cannot be
  // lost.
  return static_cast<uint32_t>(index) < static_cast<uint32_t>(numParameters_) &&
         changed_[index].exchange(false, std::memory_order_relaxed);
}

int32_t EditorBridge::programCount() { return effect->getAeffect()->numPrograms; }
int32_t EditorBridge::program() { return effect->getProgram(); }
void EditorBridge::setProgram(int32_t program) { effect->setProgram(program); }

// The current program's name as effGetProgramName gives it, any other as
// effGetProgramNameIndexed does.
bool EditorBridge::programName(int32_t program, char* text, size_t size) {
  if (!size) return false;
  // The effect writes into this zeroed buffer, not the caller's; snprintf then cuts the name to
  // size and terminates it.
  char name[256] = {};
  bool known = true;
  if (program == effect->getProgram())
    effect->getProgramName(name);
  else
    known = effectX()->getProgramNameIndexed(0, program, name);
  std::snprintf(text, size, "%s", known ? name : "");
  return known;
}

void EditorBridge::setProgramName(const char* name) {
  // The effect takes a writable char pointer, so it gets a copy, cut to 255 characters.
  char copy[256];
  std::snprintf(copy, sizeof copy, "%s", name);
  effect->setProgramName(copy);
}

bool EditorBridge::requestSize(int32_t width, int32_t height) { return effectX()->sizeWindow(width, height); }
void EditorBridge::hostIdle() { effect->masterIdle(); }
