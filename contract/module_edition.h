// The one edition of a module, from the source the edition's CMake call
// generates for it: every form's entry point names its edition through these.
#pragma once

#include "edition.h"

namespace contract {

const Edition& moduleEdition();
const EditionUi& moduleEditionUi();

}  // namespace contract
