// What the toolkit needs from the module (or program) it is linked into, told
// to it by that module: the instance handle, and the bitmaps where they are
// not resources of the module. Nothing here names a module, a skin or a format.
//
// Threads: the setters run while the module loads, before any editor exists;
// the getters on the UI thread.
#pragma once

#include <cstddef>

namespace gui {

// Windows: the module's HINSTANCE, whose bitmap resources the toolkit loads
// and which owns its window class; null (the default) names the executable.
void setModuleInstance(void* instance);
void* moduleInstance();

// A bitmap built into the module for systems without bitmap resources.
struct EmbeddedResource {
  int id;
  const unsigned char* data;  // a whole .bmp file
  size_t size;                // bytes
};

// A table of the module's embedded bitmaps: find answers null where no bitmap
// has the ID. A module holding more than one skin adds each (their IDs differ).
using EmbeddedBitmapLookup = const EmbeddedResource* (*)(int id);
void addEmbeddedBitmaps(EmbeddedBitmapLookup find);
// Null when no table of the module has a bitmap with this ID.
const EmbeddedResource* embeddedBitmap(int id);

}  // namespace gui
