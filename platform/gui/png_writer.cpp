#include "gui/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace gui {
namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// rename replaces a file atomically on POSIX but refuses to on Windows; only an
// existing regular file is removed for the retry, never a directory.
bool moveIntoPlace(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  struct stat target;
  if (stat(to.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return false;
  return std::remove(to.c_str()) == 0 && std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool writePng(const std::string& path, const PixelView& pixels, std::string* error) {
  if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0)
    return fail(error, "nothing to write: the image is empty");
  std::vector<unsigned char> rgb(static_cast<size_t>(pixels.width) * pixels.height * 3);
  for (size_t i = 0, n = static_cast<size_t>(pixels.width) * pixels.height; i < n; ++i) {
    const uint32_t p = pixels.pixels[i];
    rgb[3 * i] = static_cast<unsigned char>(p >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(p >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(p);
  }
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(appendBytes, &png, pixels.width, pixels.height, 3, rgb.data(), pixels.width * 3))
    return fail(error, "cannot encode the PNG");

  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return fail(error, path + ": cannot create: " + std::strerror(errno));
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    return fail(error, path + ": cannot write");
  }
  if (!moveIntoPlace(temporary, path)) {
    std::remove(temporary.c_str());
    return fail(error, path + ": cannot rename the finished file into place");
  }
  return true;
}

}  // namespace gui
