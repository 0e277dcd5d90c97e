// An edition's editor as an LV2 X11 UI. The editor talks to an effect; here
// that effect is a stand-in holding the normalised values the host's ports
// stand for. What the editor reports as automation goes to the host's write
// function as a port value, its beginEdit / endEdit to ui:touch.
//
// Threads: every entry point on the host's UI thread.
#pragma once

#include <lv2/ui/ui.h>

#include "lv2_ports.h"

class AudioEffect;
class AEffGUIEditor;

// Makes the edition's editor for the stand-in effect; the effect owns it.
// hostScale: the host's ui:scaleFactor (1 for 100 %), 0 if it gave none.
// The effect's sizeWindow asks the host through ui:resize.
typedef AEffGUIEditor* (*EditorFactory)(AudioEffect* effect, double hostScale);

// What lv2ui_descriptor hands out: the host passes the descriptor back to
// instantiate, which finds the edition beside it.
struct Lv2UiEntry {
  LV2UI_Descriptor descriptor;  // first, so its address is the entry's
  const Lv2Edition* edition;
  EditorFactory makeEditor;
};

Lv2UiEntry lv2UiEntry(const Lv2Edition& edition, EditorFactory makeEditor);
