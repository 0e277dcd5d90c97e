// The Orbivane Plus editor: a preset bar (program, menu, previous and next,
// A/B compare, undo and redo, the size); the motion display with the three
// LFO curves; the Output group; per LFO a shape picture that a drag moves in
// phase, a waveform selector and Rate, Sync, Amplitude and Phase sliders
// with read-outs in their units; tooltips; at 100, 150 or 200 %.
//
// Threads: UI thread only. Changes from other threads arrive through the
// link's mailbox at the next idle.
#pragma once

#include <cstdint>
#include <vector>

#include "editor_link.h"
#include "gui/toolkit.h"
#include "gui_editor.h"
#include "plus_services.h"
#include "plus_history.h"
#include "plus_layout.h"
#include "plus_meters.h"
#include "plus_parameters.h"
#include "plus_readouts.h"
#include "plus_views.h"

class OrbivanePlusEditor : public AEffGUIEditor, public CControlListener {
 public:
  // services: the instance's, or null (no motion, no meters, no presets, the default size).
  OrbivanePlusEditor(contract::EditorLink* link, PlusServices* services);
  ~OrbivanePlusEditor() override;

  // The size of the scale the services hold now, open or not.
  void size(int32_t* width, int32_t* height) override;
  bool open(void* ptr) override;
  void close() override;
  // Brings the controls to the link's values, the program name and the
  // motion display up to date (at most kMotionFrameMs apart, and only when
  // positions arrived), the tooltip and outlines to the mouse, runs the
  // frame, and lays the window out anew at another size when the services'
  // scale changed (the same window, resized).
  void idle() override;
  // The controls of `index` follow in this idle.
  void setParameter(int32_t index, float value) override;
  // The offered size nearest to the host's scale, kept by the services.
  bool setHostScale(double factor) override;

  void valueChanged(CDrawContext* context, CControl* control) override;
  // A drag's bracket: the host's, and one undo step.
  void beginEdit(int32_t tag) override;
  void endEdit(int32_t tag) override;

  // The size the open window was built at, percent; 0 while closed.
  int builtScale() const { return frame ? pluslayout::kScalePercent[builtScaleIndex] : 0; }
  plusviews::MotionView* motionView() const { return motion; }
  plusviews::MonoCheckMeter* meterView() const { return meters; }
  // The controls that show parameter `index` (slider or selector first).
  const std::vector<CControl*>& controlsOf(int index) const { return parameterControls[index]; }
  plusviews::ShapePicture* shapePicture(int lfo) const { return shapes[lfo]; }
  plusviews::ProgramName* programName() const { return programLabel; }
  plusviews::Menu* menu() const { return programMenu; }
  plusviews::PresetPrompt* prompt() const { return presetPrompt; }
  plusviews::Overlay* overlay() const { return tips; }
  // The preset bar's button with this tag, null while closed.
  plusviews::Button* button(int32_t tag) const;
  const EditHistory& history() const { return edits; }
  // 0 for A, 1 for B.
  int compareSlot() const { return compareActive; }

  static constexpr uint64_t kMotionFrameMs = 33;  // at most 30 frames a second
  static constexpr uint64_t kTipDelayMs = 400;    // the mouse rests this long before a tooltip shows
  static constexpr uint64_t kTipHideMs = 5000;    // and it goes after this long without a move
  static constexpr uint64_t kSavedShownMs = 3000;  // "Saved ..." shows this long; refusals until dismissed
  static constexpr int kProgramNameSize = 32;  // bytes, the zero included
  // The controls that are no parameter.
  enum Tag : int32_t {
    kSizeTag = 1000,
    kPreviousTag,
    kNextTag,
    kProgramTag,
    kMenuTag,
    kCompareATag,
    kCompareBTag,
    kUndoTag,
    kRedoTag,
    kPromptTag,
  };

 private:
  int currentScaleIndex();
  void updateRect();
  void build(void* parent);
  void addParameterControl(int index, CControl* control);
  void refreshParameter(int index);
  void refreshPictures();
  void refreshProgramName();
  void refreshButtons();
  void pollMotion();
  void trackMouse();
  void keepOverlaysOnTop();
  void rebuild();
  // Drops the pointers into the frame's controls, which go with it or its reset.
  void forgetControls();

  // The program count the link keeps; below kNumPrograms the editor
  // offers the factory programs by their values.
  bool effectHasPrograms();
  int shownProgramIndex();
  void chooseProgram(int program);
  void openMenu();
  void menuChosen(int item);
  void renameProgram(const char* name);
  // The user's presets: a name asked for, saved (asking before a replace), a line told.
  void askPresetName();
  void savePreset(const char* name, bool replace);
  void tell(const char* message, bool fades);
  void hidePrompt();
  void promptAnswered();
  // Applies values (kNumPlusParams) where they differ, each as the host's
  // gesture; recorded as one undo step when `record`.
  void applyValues(const float* values, bool record);
  void applyStep(const EditHistory::Step& step, bool undo);
  void compare(int slot);
  void resetCompare();

  PlusServices* services;
  int builtScaleIndex;
  std::vector<CControl*> parameterControls[kNumPlusParams];
  plusviews::ShapePicture* shapes[kNumLfos];
  plusviews::AccentSlider* rateSliders[kNumLfos];
  plusviews::CurveView* curves;
  plusviews::MotionView* motion;
  plusviews::MonoCheckMeter* meters;
  plusviews::ProgramName* programLabel;
  plusviews::Menu* programMenu;
  plusviews::PresetPrompt* presetPrompt;
  plusviews::Overlay* tips;
  std::vector<plusviews::Button*> buttons;
  CHorizontalSwitch* sizeSwitch;
  int shownProgram;
  char shownProgramName[kProgramNameSize];
  uint64_t motionCursor;
  uint64_t lastMotionFrame;  // ms of the frame's clock
  bool motionPolled;         // lastMotionFrame holds a time
  std::vector<MotionPoint> motionScratch;
  // The mouse: the control under it, since when, where it was last seen moving.
  CControl* hovered;
  uint64_t hoverSince, lastMove;
  CPoint lastMouse;
  // Bit i: parameter i changed since the last idle.
  uint32_t changedParameters;

  EditHistory edits;
  bool replaying;  // applying values: not recorded again
  int editorProgram;  // the factory program chosen, for a link without programs
  float compareValues[2][kNumPlusParams];
  bool compareFilled[2];
  int compareActive;
  std::vector<int> menuActions;  // per menu item: a program, kNumPrograms + a user preset, or -1 to save
  char savingName[plusviews::PresetPrompt::kMaxName + 1];  // the name a replace waits on
  uint64_t promptFadesAt;  // ms of the frame's clock; 0: the prompt stays
};
