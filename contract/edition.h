// An edition as a module assembles it: its identity and instances from its
// DSP library, its editor from its UI library. A form's adapter is given one
// of each and names no edition itself.
#pragma once

#include "editor.h"
#include "identity.h"
#include "instance.h"

namespace contract {

struct Edition {
  const Identity* identity;
  // A fresh instance at 44100 Hz on its first program, or null when memory ran out.
  Instance* (*createInstance)();
};

struct EditionUi {
  // The edition's editor over `link`, or null when memory ran out. `instance`
  // is the edited instance where it lives in the same process (the motion
  // display and the meters read it), null in an LV2 UI; hostScale is the
  // host's UI scale (1 for 100 %), 0 when it tells none.
  Editor* (*createEditor)(EditorLink* link, Instance* instance, double hostScale);
};

}  // namespace contract
