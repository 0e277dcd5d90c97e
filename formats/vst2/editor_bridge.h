// A format-neutral editor (contract::Editor) as a VST 2 effect's editor: the
// dispatcher's editor opcodes reach it through here, and the effect is its
// link (values, gestures as audioMaster calls, programs, window size). The
// effect tells the bridge of every value it stores (parameterChanged, any
// thread); the editor takes them from the mailbox at its idle.
//
// Threads: parameterChanged and takeChanged on any thread (lock-free); the
// rest on the host's UI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>

#include "audioeffect.h"
#include "editor.h"
#include "editor_link.h"

class EditorBridge final : public AEffEditor, public contract::EditorLink {
 public:
  // Makes a bridge, and the editor make(bridge) builds over it, and registers
  // the bridge as the effect's editor (setEditor), which then owns both.
  // False, with nothing registered, when memory ran out for either.
  template <class Make>
  static bool attach(AudioEffectX* effect, int32_t numParameters, Make make);
  // Deletes the editor.
  ~EditorBridge() override;

  contract::Editor* getEditor() const { return editor_.get(); }

  // Any thread: the effect stored a value of `index`.
  void parameterChanged(int32_t index);

  // AEffEditor.
  bool getRect(ERect** rect) override;
  bool open(void* ptr) override;
  void close() override;
  void idle() override;
  bool onKeyDown(VstKeyCode& keyCode) override;
  bool onKeyUp(VstKeyCode& keyCode) override;
  bool setKnobMode(VstInt32 mode) override;
  bool onWheel(float distance) override;

  // contract::EditorLink.
  float parameter(int32_t index) override;
  void beginEdit(int32_t index) override;
  void performEdit(int32_t index, float value) override;
  void endEdit(int32_t index) override;
  bool takeChanged(int32_t index) override;
  int32_t programCount() override;
  int32_t program() override;
  void setProgram(int32_t program) override;
  bool programName(int32_t program, char* text, size_t size) override;
  void setProgramName(const char* name) override;
  bool requestSize(int32_t width, int32_t height) override;
  void hostIdle() override;

 private:
  EditorBridge(AudioEffectX* effect, int32_t numParameters);
  AudioEffectX* effectX() const { return static_cast<AudioEffectX*>(effect); }

  std::unique_ptr<contract::Editor> editor_;
  const int32_t numParameters_;
  std::unique_ptr<std::atomic<bool>[]> changed_;
  ERect rect_;
};

template <class Make>
bool EditorBridge::attach(AudioEffectX* effect, int32_t numParameters, Make make) {
  std::unique_ptr<EditorBridge> bridge(new (std::nothrow) EditorBridge(effect, numParameters));
  if (!bridge || !bridge->changed_) return false;
  bridge->editor_.reset(make(bridge.get()));
  if (!bridge->editor_) return false;
  effect->setEditor(bridge.release());
  return true;
}
