// The classic edition's UI as a module assembles it: its editor over any link.
#pragma once

#include "edition.h"

extern const contract::EditionUi kClassicUi;
