/*
 * Finds the ID in the embedded table and decodes it; false without an entry.
 */
#include "gui/bitmap.h"
#include "gui/module_resources.h"

namespace gui {

bool loadBitmapResource(int32_t id, DecodedBitmap& out) {
  const EmbeddedResource* resource = embeddedBitmap(id);
  return resource && decodeBmp(resource->data, resource->size, out);
}

}  // namespace gui
