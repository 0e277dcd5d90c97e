// An edition's editor as an LV2 X11 UI. The editor talks to its link; here
// that link is a stand-in effect holding the normalised values the host's
// ports stand for. What the editor reports as automation goes to the host's
// write function as a port value, its beginEdit / endEdit to ui:touch.
//
// Threads: every entry point on the host's UI thread.
#pragma once

#include <lv2/ui/ui.h>

#include "edition.h"
#include "lv2_ports.h"

// What lv2ui_descriptor hands out: the host passes the descriptor back to
// instantiate, which finds the edition beside it. The edition's UI makes the
// editor with no instance and the host's ui:scaleFactor (0 if it gave none);
// a size the editor asks for goes to the host through ui:resize.
struct Lv2UiEntry {
  LV2UI_Descriptor descriptor;  // first, so its address is the entry's
  const Lv2Edition* edition;
  const contract::EditionUi* ui;
};

Lv2UiEntry lv2UiEntry(const Lv2Edition& edition, const contract::EditionUi& ui);
