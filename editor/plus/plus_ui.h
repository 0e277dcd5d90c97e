// The Plus edition's UI as a module assembles it: its editor over any link,
// with the instance's services where it is in the same process.
#pragma once

#include "edition.h"

extern const contract::EditionUi kPlusUi;
