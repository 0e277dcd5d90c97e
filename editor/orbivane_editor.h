// The Orbivane editor: a fixed 695 x 249 px panel of bitmaps with, per LFO,
// a waveform selector, a phase slider, frequency and amplitude sliders with
// read-outs, and a Dry/Wet slider with its read-out.
//
// Threads: setParameter on any thread (the host's audio thread included);
// everything else on the host's UI thread. Values cross between threads as
// plain aligned loads and stores, as everywhere in the plug-in; the one
// deliberate exception is here: controlsLive and settersRunning are atomics,
// and close waits for setParameter calls under way, so that no setter touches
// a control that close is deleting (tests/tsan.supp).
#pragma once

#include <atomic>

#include "gui/toolkit.h"
#include "orbivane_layout.h"
#include "parameter_index.h"
#include "vst2/gui_editor.h"

class OrbivaneEditor : public AEffGUIEditor, public CControlListener {
 public:
  explicit OrbivaneEditor(AudioEffect* effect);
  // Closes the window first if the host left it open.
  ~OrbivaneEditor() override;

  // A second open without a close in between replaces the window.
  bool open(void* ptr) override;
  // Waits for setParameter calls under way on other threads before the
  // controls go.
  void close() override;
  // Any thread: sets the index's controls from the effect's value; never
  // blocks and never touches controls of a window being closed.
  void setParameter(VstInt32 index, float value) override;

  // The user moved a control: the value goes to the effect as automation.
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

  // True while the controls above may be used from setParameter: set once
  // open has built them, cleared before close deletes them.
  std::atomic<bool> controlsLive;
  // setParameter calls between their check of controlsLive and their return.
  std::atomic<int> settersRunning;
};

// The frequency read-outs' text: the LFO rate in Hz with two decimals.
void frequencyStringConvert(float value, char* text);
