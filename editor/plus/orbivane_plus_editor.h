// The Orbivane Plus editor: per LFO a waveform selector, a picture of the
// chosen shape, and labelled Rate, Sync, Amplitude and Phase sliders with
// read-outs in their units; the global controls; the program name; the motion
// display with the three LFO curves; at 100, 150 or 200 %.
//
// Threads: setParameter on any thread (it only marks the index); everything
// else on the host's UI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "gui/toolkit.h"
#include "vst2/gui_editor.h"
#include "plus_editor_link.h"
#include "plus_layout.h"
#include "plus_meters.h"
#include "plus_parameters.h"
#include "plus_readouts.h"
#include "plus_views.h"

class OrbivanePlusEditor : public AEffGUIEditor, public CControlListener {
 public:
  OrbivanePlusEditor(AudioEffect* effect, PlusEditorLink* link);
  ~OrbivanePlusEditor() override;

  // The size of the scale the effect holds now, open or not.
  bool getRect(ERect** rect) override;
  bool open(void* ptr) override;
  void close() override;
  // Brings the controls to the effect's values, the program name and the
  // motion display up to date (at most kMotionFrameMs apart, and only when
  // positions arrived), runs the frame, and lays the window out anew at
  // another size when the effect's scale changed (the same window, resized).
  void idle() override;
  // Any thread: the controls of `index` follow at the next idle.
  void setParameter(VstInt32 index, float value) override;

  void valueChanged(CDrawContext* context, CControl* control) override;

  // The size the open window was built at, percent; 0 while closed.
  int builtScale() const { return frame ? pluslayout::kScalePercent[builtScaleIndex] : 0; }
  plusviews::MotionView* motionView() const { return motion; }
  plusviews::MonoCheckMeter* meterView() const { return meters; }
  // The controls that show parameter `index` (slider or selector first).
  const std::vector<CControl*>& controlsOf(int index) const { return parameterControls[index]; }
  plusviews::CurveView* shapePicture(int lfo) const { return shapes[lfo]; }

  static constexpr uint64_t kMotionFrameMs = 33;  // at most 30 frames a second
  static constexpr int32_t kSizeTag = 1000;       // the size selector, not a parameter

 private:
  int currentScaleIndex();
  void updateRect();
  void build(void* parent);
  void addParameterControl(int index, CControl* control);
  void refreshParameter(int index);
  void refreshPictures();
  void refreshProgramName();
  void pollMotion();
  void rebuild();
  // Drops the pointers into the frame's controls, which go with it or its reset.
  void forgetControls();

  PlusEditorLink* link;
  int builtScaleIndex;
  std::vector<CControl*> parameterControls[kNumPlusParams];
  plusviews::CurveView* shapes[kNumLfos];
  plusviews::CurveView* curves;
  plusviews::MotionView* motion;
  plusviews::MonoCheckMeter* meters;
  CTextLabel* programLabel;
  CHorizontalSwitch* sizeSwitch;
  int shownProgram;
  char shownProgramName[kVstMaxProgNameLen + 8];
  uint64_t motionCursor;
  uint64_t lastMotionFrame;  // ms of the frame's clock
  bool motionPolled;         // lastMotionFrame holds a time
  std::vector<float> motionScratch;
  // Bit i: parameter i changed since the last idle.
  std::atomic<uint32_t> changedParameters;
};
