#include "gui/module_resources.h"

namespace gui {
namespace {

// Constant-initialised, so a table may register itself during static
// initialisation in any order.
void* instanceHandle = nullptr;
EmbeddedBitmapLookup bitmapLookup = nullptr;

}  // namespace

void setModuleInstance(void* instance) { instanceHandle = instance; }
void* moduleInstance() { return instanceHandle; }

void setEmbeddedBitmaps(EmbeddedBitmapLookup find) { bitmapLookup = find; }
const EmbeddedResource* embeddedBitmap(int id) { return bitmapLookup ? bitmapLookup(id) : nullptr; }

}  // namespace gui
