// The Orbivane editor: a fixed 695 x 249 px panel of bitmaps with, per LFO,
// a waveform selector, a phase slider, frequency and amplitude sliders with
// read-outs, and a Dry/Wet slider with its read-out.
//
// Threads: UI thread only. Changes from other threads arrive through the
// link's mailbox at the next idle.
#pragma once

#include "editor_link.h"
#include "gui/toolkit.h"
#include "gui_editor.h"
#include "orbivane_layout.h"
#include "parameter_index.h"

class OrbivaneEditor : public AEffGUIEditor, public CControlListener {
 public:
  explicit OrbivaneEditor(contract::EditorLink* link);
  // Closes the window first if the host left it open.
  ~OrbivaneEditor() override;

  // A second open without a close in between replaces the window.
  bool open(void* ptr) override;
  void close() override;
  // Sets the index's controls from the link's value, with the window open.
  void setParameter(int32_t index, float value) override;

  // The user moved a control: the value goes to the instance as automation.
  void valueChanged(CDrawContext* context, CControl* control) override;

 private:
  void buildControls();
  CControl* makeControl(const editorlayout::Row& row);
  void releaseControlBitmaps();

  // One per row of the layout table; the frame owns them while it lives.
  CControl* views[editorlayout::kNumRows];

  CBitmap* backgroundBitmap;
  CBitmap* switchBitmap;
  CBitmap* trackBitmap;
  CBitmap* dryWetTrackBitmap;
  CBitmap* handleBitmap;
  CBitmap* phaseTrackBitmap;
  CBitmap* phaseHandleBitmap;
};

// The frequency read-outs' text: the LFO rate in Hz with two decimals.
void frequencyStringConvert(float value, char* text);
