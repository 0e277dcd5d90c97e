// Rendered pixels as a PNG file, for looking at a render.
#pragma once

#include <string>

#include "gui/window_backend.h"

namespace gui {

// Writes the pixels as an 8-bit RGB PNG at path, through a temporary file
// beside it, so a failed write leaves no file behind. False with a one-line
// reason in *error on failure. *otherLinks, where given, gets the number of
// other hard links of a replaced file, which keep its old contents.
bool writePng(const std::string& path, const PixelView& pixels, std::string* error = nullptr,
              unsigned* otherLinks = nullptr);

}  // namespace gui
