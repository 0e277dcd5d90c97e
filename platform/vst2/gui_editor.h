// An editor built on the toolkit: owns the frame while the window is open
// and turns the editor opcodes into frame calls.
//
// Threads: setParameter on any thread (it only stores values and posts an
// update); everything else on the host's UI thread.
#pragma once

#include <cstdint>

#include "gui/frame.h"
#include "gui/geometry.h"
#include "vst2/audioeffect.h"

class AEffGUIEditor : public AEffEditor, public gui::FrameOwner {
 public:
  // Registers with the effect (effect->setEditor(this)).
  explicit AEffGUIEditor(AudioEffect* effect);
  // Deletes the frame if the window is still open.
  ~AEffGUIEditor() override;

  // Hands out &rect; true.
  bool getRect(ERect** rect) override;
  // Records the parent window and posts an update; true. Derived editors
  // build the frame after calling this.
  bool open(void* ptr) override;
  // Deletes the frame, if any.
  void close() override;
  // Runs a posted update, then the frame's idle.
  void idle() override;
  virtual void update() {}
  virtual void postUpdate() { updateFlag = true; }
  // Arrow keys go to the control focused by the last click; true when used.
  bool onKeyDown(VstKeyCode& keyCode) override;
  bool onKeyUp(VstKeyCode& keyCode) override;
  bool setKnobMode(VstInt32 mode) override;
  // The wheel at the last mouse position; true when used.
  bool onWheel(float distance) override;
  // Any thread: the effect stored a parameter value. The base posts an update.
  virtual void setParameter(VstInt32 index, float value) { postUpdate(); }
  // Repaints the whole window (rect is ignored).
  virtual void draw(ERect* rect);
  // During a drag, at most once every kIdleIntervalMs: redraws the changed
  // controls and gives the host its idle call.
  void doIdleStuff() override;
  // A user's drag, told to the effect (AudioEffectX::beginEdit / endEdit).
  void beginEdit(int32_t tag) override;
  void endEdit(int32_t tag) override;

  static constexpr uint64_t kIdleIntervalMs = 100;

  CFrame* getFrame() const { return frame; }
  VstInt32 getKnobMode() const { return knobMode; }
  bool isUpdatePosted() const { return updateFlag; }

 protected:
  ERect rect;
  CFrame* frame;

 private:
  bool updateFlag;
  VstInt32 knobMode;
  bool idledOnce;
  uint64_t lastIdle;  // ms, the frame's clock
};
