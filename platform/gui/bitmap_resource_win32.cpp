#include <windows.h>

#include "gui/bitmap.h"
#include "gui/module_resources.h"

namespace gui {

bool loadBitmapResource(int32_t id, DecodedBitmap& out) {
  if (id <= 0 || id > 0xffff) return false;  // not a resource number
  HMODULE module = static_cast<HMODULE>(moduleInstance());
  HRSRC info = FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP);
  if (!info) return false;
  HGLOBAL loaded = LoadResource(module, info);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  // A packed DIB: the header and the pixels, without the file header.
  return data && decodeBmp(static_cast<const unsigned char*>(data), SizeofResource(module, info), out);
}

}  // namespace gui
