#include "gui/module_resources.h"

namespace gui {
namespace {

// Constant-initialised, so a table may register itself during static
// initialisation in any order.
void* instanceHandle = nullptr;
constexpr int kMostTables = 4;
EmbeddedBitmapLookup bitmapLookups[kMostTables] = {};

}  // namespace

void setModuleInstance(void* instance) { instanceHandle = instance; }
void* moduleInstance() { return instanceHandle; }

void addEmbeddedBitmaps(EmbeddedBitmapLookup find) {
  for (EmbeddedBitmapLookup& slot : bitmapLookups) {
    if (slot == find) return;
    if (!slot) {
      slot = find;
      return;
    }
  }
}

const EmbeddedResource* embeddedBitmap(int id) {
  for (EmbeddedBitmapLookup find : bitmapLookups) {
    if (!find) break;
    if (const EmbeddedResource* found = find(id)) return found;
  }
  return nullptr;
}

}  // namespace gui
