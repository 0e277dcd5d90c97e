// Bitmap resources for builds without a resource compiler: the module that
// embeds the skin defines this table (resources/), the toolkit looks bitmaps
// up in it by resource ID. On Windows the toolkit reads the module's own
// bitmap resources through hInstance instead.
#pragma once

#include <cstddef>

namespace gui {

struct EmbeddedResource {
  int id;
  const unsigned char* data;  // a whole .bmp file
  size_t size;                // bytes
};

// Null when no bitmap has this ID.
const EmbeddedResource* findEmbeddedBitmap(int id);

}  // namespace gui
