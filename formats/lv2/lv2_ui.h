// An edition's editor as an LV2 X11 UI, over the host's ports: the editor's
// link holds the normalised values the ports stand for; a gesture's values go
// to the host's write function as port values, its begin and end to ui:touch,
// a size change to ui:resize.
//
// Threads: every entry point on the host's UI thread.
#pragma once

#include <lv2/ui/ui.h>

#include "edition.h"
#include "lv2_ports.h"

// What lv2ui_descriptor hands out: the host passes the descriptor back to
// instantiate, which finds the edition beside it.
struct Lv2UiEntry {
  LV2UI_Descriptor descriptor;  // first, so its address is the entry's
  const Lv2Edition* edition;
  const contract::EditionUi* ui;
};

Lv2UiEntry lv2UiEntry(const Lv2Edition& edition, const contract::EditionUi& ui);
