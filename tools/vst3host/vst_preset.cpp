/*
 * Turns a plug-in's two state chunks into the bytes of a .vstpreset file and back. Writing works
 * out the offsets from the chunk sizes before appending anything behind the header, because the
 * header already holds the list's offset. Reading tests each offset and count against the buffer
 * before get() or a copy relies on it.
 */
#include "vst_preset.h"

#include <cstddef>
#include <cstring>

namespace vst3host {

namespace {

constexpr size_t kHeaderBytes = 48;

void put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Checks no bounds: the caller must have shown that at + bytes lies within the buffer.
uint64_t get(const std::vector<uint8_t>& in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

void putId(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

}  // namespace

std::vector<uint8_t> vstPresetBytes(const VstPreset& preset) {
  std::vector<uint8_t> out;
  putId(out, "VST3");
  put(out, 1, 4);
  std::string id = preset.classId;
  // Padding or cutting to 32 characters keeps the list offset at byte 40, whatever the length of
  // classId.
  id.resize(32, '0');
  for (char c : id) out.push_back(static_cast<uint8_t>(c));
  const uint64_t componentAt = kHeaderBytes, controllerAt = componentAt + preset.component.size();
  const uint64_t listAt = controllerAt + preset.controller.size();
  put(out, listAt, 8);
  out.insert(out.end(), preset.component.begin(), preset.component.end());
  out.insert(out.end(), preset.controller.begin(), preset.controller.end());
  putId(out, "List");
  put(out, 2, 4);
  putId(out, "Comp");
  put(out, componentAt, 8);
  put(out, preset.component.size(), 8);
  putId(out, "Cont");
  put(out, controllerAt, 8);
  put(out, preset.controller.size(), 8);
  return out;
}

bool readVstPreset(const std::vector<uint8_t>& bytes, VstPreset* preset) {
  // The 8 extra bytes are the list's id and count; requiring them also keeps bytes.size() - 8
  // below from wrapping.
  if (bytes.size() < kHeaderBytes + 8 || std::memcmp(bytes.data(), "VST3", 4) != 0 || get(bytes, 4, 4) != 1)
    return false;
  VstPreset read;
  read.classId.assign(bytes.begin() + 8, bytes.begin() + 40);
  const uint64_t listAt = get(bytes, 40, 8);
  if (listAt < kHeaderBytes || listAt > bytes.size() - 8 || std::memcmp(&bytes[listAt], "List", 4) != 0) return false;
  const uint64_t count = get(bytes, listAt + 4, 4);
  if (count > (bytes.size() - listAt - 8) / 20) return false;
  for (uint64_t k = 0; k < count; ++k) {
    const size_t entry = listAt + 8 + 20 * k;
    const uint64_t at = get(bytes, entry + 4, 8), size = get(bytes, entry + 12, 8);
    // Subtracting, rather than adding at and size, keeps a huge size from wrapping past the test.
    if (at > listAt || size > listAt - at) return false;
    std::vector<uint8_t> chunk(bytes.begin() + static_cast<ptrdiff_t>(at),
                               bytes.begin() + static_cast<ptrdiff_t>(at + size));
    // Other ids are skipped, and a repeated id keeps its last chunk.
    if (std::memcmp(&bytes[entry], "Comp", 4) == 0) read.component = chunk;
    if (std::memcmp(&bytes[entry], "Cont", 4) == 0) read.controller = chunk;
  }
  *preset = read;
  return true;
}

}  // namespace vst3host
