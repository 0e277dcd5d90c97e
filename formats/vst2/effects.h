// The editions' VST 2 effects, by the names the classic design gives them:
// each is the edition adapter over the module's edition and its editor.
#pragma once

#include "edition_effect.h"
#include "module_edition.h"

class Orbivane final : public EditionEffect {
 public:
  explicit Orbivane(audioMasterCallback audioMaster)
      : EditionEffect(audioMaster, contract::moduleEdition(), contract::moduleEditionUi()) {}

 private:
  friend struct OrbivaneTestAccess;  // tests start the time base far into a run
};

class OrbivanePlus final : public EditionEffect {
 public:
  explicit OrbivanePlus(audioMasterCallback audioMaster)
      : EditionEffect(audioMaster, contract::moduleEdition(), contract::moduleEditionUi()) {}
};
