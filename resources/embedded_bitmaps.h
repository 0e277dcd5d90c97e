// The bitmaps of a table made by embed_bitmaps.cmake, for systems without
// bitmap resources. The table registers itself with the toolkit.
#pragma once

#include "gui/module_resources.h"

namespace resources {

// Null when no bitmap has this ID.
const gui::EmbeddedResource* findEmbeddedBitmap(int id);

}  // namespace resources
