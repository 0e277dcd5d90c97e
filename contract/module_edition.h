// The one edition a plug-in module carries, defined by the module's build.
#pragma once

#include "edition.h"

namespace contract {

const Edition& moduleEdition();
const EditionUi& moduleEditionUi();

}  // namespace contract
