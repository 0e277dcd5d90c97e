/*
 * Turns Plus banks and programs into byte chunks and back. On the way out a Writer builds the
 * payload first, and withHeader then puts the header in front, since length and CRC need the
 * finished payload. On the way in payloadOf checks header, size and CRC before a Reader walks the
 * payload into a local, which replaces the caller's object only once everything has passed. No
 * state is kept between calls.
 */
#include "plus_chunk.h"

#include <cstring>

#include "le_bytes.h"

namespace {

constexpr uint8_t kMagic[4] = {'O', 'r', 'b', 'P'};
constexpr uint16_t kBankKind = 1, kProgramKind = 2;
constexpr size_t kHeaderSize = 16;
constexpr uint16_t kFirstVersion = 1;  // 20 parameters
constexpr size_t recordSize(int parameters) { return kPlusNameSize + 4 * static_cast<size_t>(parameters); }
// Handed to payloadOf as functions, because the count they need is known only once the version has
// been read.
constexpr size_t bankPayload(int parameters) { return 8 + kNumPrograms * recordSize(parameters); }
constexpr size_t programPayload(int parameters) { return 4 + recordSize(parameters); }
// Values a version carries, and so a payload's size.
int parametersOf(uint32_t version) { return version == kFirstVersion ? kFirstPlusParams : kNumPlusParams; }

class Writer {
 public:
  void bytes(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + n);
  }
  void u16(uint32_t v) { lebytes::put(out, v, 2); }
  void u32(uint32_t v) { lebytes::put(out, v, 4); }
  void f32(float f) { u32(lebytes::floatBits(f)); }
  void record(const PlusProgram& p) {
    char name[kPlusNameSize];
    lebytes::copyName(name, p.name, sizeof name);
    bytes(name, sizeof name);
    for (float v : p.values) f32(v);
  }
  std::vector<uint8_t> out;
};

// As the sound takes a value: NaN as 0, anything else held to 0..1. A value a
// host once set outside that range keeps its sound, and hosts are handed only
// values their interface defines.
float unitValue(float v) {
  // Written as a negated comparison so that NaN, which compares false with everything, lands here
  // too.
  if (!(v > 0.0f)) return 0.0f;
  return v < 1.0f ? v : 1.0f;
}

// A bounded cursor over bytes it does not own. Once a read runs past the end, ok stays false.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p(p), end(p + n) {}
  uint32_t u16() { return take(2); }
  uint32_t u32() { return take(4); }
  float f32() { return lebytes::floatFromBits(u32()); }
  // The values a record lacks (an older version's) are the table's defaults: off.
  bool record(PlusProgram* program, int parameters) {
    // Checked once for the whole record, so none of the reads below can run short.
    if (end - p < static_cast<ptrdiff_t>(recordSize(parameters))) return ok = false;
    if (std::memchr(p, 0, kPlusNameSize) == nullptr) return ok = false;  // a name must end within its field
    std::memcpy(program->name, p, kPlusNameSize);
    p += kPlusNameSize;
    for (int i = 0; i < kNumPlusParams; ++i) {
      // Consumes no bytes: in a version 1 record, indices 20 to 24 are filled here and the cursor
      // stays at the record's end.
      if (i >= parameters) {
        program->values[i] = kPlusParameters[i].defaultValue;
        continue;
      }
      const float stored = f32();
      program->values[i] = unitValue(stored);
      // A stored 1.5 becomes 1 and differs; a stored NaN becomes 0 and equals nothing, so the
      // negation catches it as well.
      if (!(program->values[i] == stored)) held = true;
    }
    return ok;
  }
  bool ok = true;
  bool held = false;  // a value was read as the sound takes it, not as stored

 private:
  uint32_t take(int n) {
    // Compares the bytes left rather than forming p + n, which could point beyond the buffer.
    if (end - p < n) {
      ok = false;
      return 0;
    }
    const uint32_t v = lebytes::get(p, n);
    p += n;
    return v;
  }
  const uint8_t* p;
  const uint8_t* end;
};

std::vector<uint8_t> withHeader(uint16_t kind, const std::vector<uint8_t>& payload) {
  Writer w;
  w.bytes(kMagic, sizeof kMagic);
  w.u16(kPlusChunkVersion);
  w.u16(kind);
  w.u32(static_cast<uint32_t>(payload.size()));
  w.u32(crc32(payload.data(), payload.size()));
  w.bytes(payload.data(), payload.size());
  return w.out;
}

// The payload of a chunk of the given kind and the exact payload size of its
// version, or null; *parameters gets the values per record that it carries.
const uint8_t* payloadOf(const void* data, size_t size, uint16_t kind, size_t (*payloadSize)(int), int* parameters) {
  if (!data || size < kHeaderSize) return nullptr;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  Reader header(bytes + 4, kHeaderSize - 4);
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return nullptr;
  // Each declarator is evaluated in turn, so the fields are read in their stored order; as
  // function arguments that order would not be guaranteed.
  const uint32_t version = header.u16(), chunkKind = header.u16(), length = header.u32(), crc = header.u32();
  if (version < kFirstVersion || version > kPlusChunkVersion || chunkKind != kind) return nullptr;
  *parameters = parametersOf(version);
  // Must precede the CRC, which trusts length to lie within data. For a version 1 bank, length
  // must be 8 + 16 x 112 = 1800 and size 1816.
  if (length != payloadSize(*parameters) || size != kHeaderSize + length) return nullptr;
  if (crc32(bytes + kHeaderSize, length) != crc) return nullptr;
  return bytes + kHeaderSize;
}

}  // namespace

uint32_t crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch. Empty input yields 0.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

bool isEditorScale(int percent) {
  for (int s : kEditorScales)
    if (s == percent) return true;
  return false;
}

std::vector<uint8_t> bankChunk(const PlusBank& bank) {
  Writer w;
  w.u16(kNumPlusParams);
  w.u16(kNumPrograms);
  // Neither this nor the scale is checked here; out of range, they make a chunk that readBankChunk
  // refuses.
  w.u16(static_cast<uint32_t>(bank.current));
  w.u16(static_cast<uint32_t>(bank.editorScale));
  for (const PlusProgram& p : bank.programs) w.record(p);
  return withHeader(kBankKind, w.out);
}

std::vector<uint8_t> programChunk(const PlusProgram& program) {
  Writer w;
  w.u16(kNumPlusParams);
  w.u16(0);
  w.record(program);
  return withHeader(kProgramKind, w.out);
}

bool readBankChunk(const void* data, size_t size, PlusBank* bank) {
  int parameters = 0;
  const uint8_t* payload = payloadOf(data, size, kBankKind, bankPayload, &parameters);
  if (!payload) return false;
  Reader r(payload, bankPayload(parameters));
  PlusBank read;
  // The count inside the payload must agree with the one the version implies.
  if (r.u16() != static_cast<uint32_t>(parameters) || r.u16() != kNumPrograms) return false;
  read.current = static_cast<int>(r.u16());
  read.editorScale = static_cast<int>(r.u16());
  // No test for negatives is needed, as both come from unsigned 16-bit fields.
  if (read.current >= kNumPrograms || !isEditorScale(read.editorScale)) return false;
  for (PlusProgram& p : read.programs)
    if (!r.record(&p, parameters)) return false;
  *bank = read;
  return true;
}

bool readProgramChunk(const void* data, size_t size, PlusProgram* program, bool* valuesHeld) {
  int parameters = 0;
  const uint8_t* payload = payloadOf(data, size, kProgramKind, programPayload, &parameters);
  if (!payload) return false;
  Reader r(payload, programPayload(parameters));
  PlusProgram read;
  // The || operators fix the reading order: count, zero, then record.
  if (r.u16() != static_cast<uint32_t>(parameters) || r.u16() != 0 || !r.record(&read, parameters)) return false;
  *program = read;
  if (valuesHeld) *valuesHeld = r.held;
  return true;
}
