/*
 * Packs 32-bit pixels into RGB bytes, encodes them as a PNG in memory, then hands the result to a
 * ReplacingFile. The file is created only once encoding has succeeded, so an encoding failure
 * leaves the disk untouched.
 */
#include "gui/png_writer.h"

#include <vector>

#include "replacing_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace gui {
namespace {

// The encoder's output callback: context is writePng's png vector, and each call adds to its end.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

bool writePng(const std::string& path, const PixelView& pixels, std::string* error, unsigned* otherLinks) {
  if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0)
    return fail(error, "nothing to write: the image is empty");
  // Widened before multiplying, so a large image does not overflow int.
  std::vector<unsigned char> rgb(static_cast<size_t>(pixels.width) * pixels.height * 3);
  for (size_t i = 0, n = static_cast<size_t>(pixels.width) * pixels.height; i < n; ++i) {
    const uint32_t p = pixels.pixels[i];
    // 0x00102030 becomes the bytes 0x10, 0x20, 0x30; the top byte is dropped.
    rgb[3 * i] = static_cast<unsigned char>(p >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(p >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(p);
  }
  std::vector<unsigned char> png;
  // The last argument is the row stride: rows are packed without padding.
  if (!stbi_write_png_to_func(appendBytes, &png, pixels.width, pixels.height, 3, rgb.data(), pixels.width * 3))
    return fail(error, "cannot encode the PNG");

  files::ReplacingFile file(path);
  std::string reason;
  if (!file.create(&reason)) return fail(error, path + ": cannot create: " + reason);
  if (!file.write(png.data(), png.size(), &reason) || !file.commit(&reason))
    return fail(error, path + ": cannot write: " + reason);
  if (otherLinks) *otherLinks = file.otherLinks();
  return true;
}

}  // namespace gui
