/*
 * Packs a plug-in's saved state into one byte blob, unpacks it again, and moves such blobs through
 * a host stream. A blob is the edition's id, version, form and payload length, four bytes each,
 * then a flags word in the flagged version only, then the payload. Loading takes two steps:
 * readStateBlob uses the header to learn how many bytes to fetch, and decodeState then checks
 * those bytes against the edition's shape. Saving runs encodeState, then writeAll.
 */
#include "state.h"

#include <cmath>

#include "bit_cast.h"
#include "le_bytes.h"

namespace orbivane_vst3 {

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t value) { lebytes::put(out, value, 4); }
uint32_t getU32(const uint8_t* bytes) { return lebytes::get(bytes, 4); }

// The edition's four-character id in reading order, as hosts show it.
void putMagic(std::vector<uint8_t>& out, int32_t uniqueId) {
  const uint32_t id = static_cast<uint32_t>(uniqueId);
  // The highest byte goes first, so 0x41424344 is stored as 41 42 43 44 and reads "ABCD"; getMagic
  // must keep the same order.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(id >> shift));
}

uint32_t getMagic(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

}  // namespace

std::vector<uint8_t> encodeState(int32_t uniqueId, const SavedState& state) {
  std::vector<uint8_t> payload;
  if (state.form == StateForm::kValues) {
    putU32(payload, static_cast<uint32_t>(state.program));
    putU32(payload, static_cast<uint32_t>(state.values.size()));
    for (float value : state.values) putU32(payload, bitcast::bits(value));
  } else {
    payload = state.chunk;
  }
  std::vector<uint8_t> out;
  out.reserve(kStateHeaderBytes + kStateFlagsBytes + payload.size());
  putMagic(out, uniqueId);
  // The flagged version is written only when bypass is on; otherwise the blob keeps the plain
  // layout with no flags word.
  putU32(out, state.bypassed ? kStateVersionWithFlags : kStateVersion);
  putU32(out, static_cast<uint32_t>(state.form));
  putU32(out, static_cast<uint32_t>(payload.size()));
  if (state.bypassed) putU32(out, kStateFlagBypass);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

bool decodeState(const uint8_t* bytes, size_t size, const StateShape& shape, SavedState* state) {
  if (!bytes || size < kStateHeaderBytes) return false;
  if (getMagic(bytes) != static_cast<uint32_t>(shape.uniqueId)) return false;
  const uint32_t version = getU32(bytes + 4);
  if (version != kStateVersion && version != kStateVersionWithFlags) return false;
  if (getU32(bytes + 8) != static_cast<uint32_t>(shape.form)) return false;
  const size_t headerBytes = kStateHeaderBytes + (version == kStateVersionWithFlags ? kStateFlagsBytes : 0);
  // This must precede the flags read, and it also keeps size - headerBytes below from wrapping.
  if (size < headerBytes) return false;
  const uint32_t flags = version == kStateVersionWithFlags ? getU32(bytes + kStateHeaderBytes) : 0;
  // An unknown flag bit rejects the whole state instead of being dropped.
  if (flags & ~kStateFlagBypass) return false;
  const uint32_t payloadBytes = getU32(bytes + 12);
  if (payloadBytes > kMaxChunkBytes || payloadBytes > size - headerBytes) return false;
  const uint8_t* payload = bytes + headerBytes;
  // Fields are filled from here on while later checks can still fail, so the caller may use *state
  // only after true.
  state->form = shape.form;
  state->bypassed = (flags & kStateFlagBypass) != 0;
  if (shape.form == StateForm::kChunk) {
    state->chunk.assign(payload, payload + payloadBytes);
    return true;
  }
  if (payloadBytes < 8) return false;
  const int32_t program = static_cast<int32_t>(getU32(payload));
  const uint32_t count = getU32(payload + 4);
  // The count must match the edition exactly: three parameters need a payload of 8 + 4 * 3 = 20
  // bytes.
  if (count != static_cast<uint32_t>(shape.numParams) || payloadBytes != 8 + 4 * static_cast<uint64_t>(count))
    return false;
  if (program < 0 || program >= shape.numPrograms) return false;
  state->program = program;
  state->values.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const float value = bitcast::floatFrom(getU32(payload + 8 + 4 * i));
    if (!(value >= 0.0f && value <= 1.0f)) return false;  // NaN fails too
    state->values[i] = value;
  }
  return true;
}

namespace {

bool readExactly(v3::IBStream* stream, uint8_t* out, uint32_t size) {
  uint32_t done = 0;
  while (done < size) {
    int32_t got = 0;
    // The stream counts in int32_t, so one request is capped at 2^30 bytes and the loop fetches
    // the rest.
    const int32_t want = static_cast<int32_t>(size - done < (1u << 30) ? size - done : (1u << 30));
    // A short read just continues the loop, but zero bytes counts as failure, which also prevents
    // spinning forever at the stream's end.
    if (stream->read(out + done, want, &got) != v3::kResultOk || got <= 0 || got > want) return false;
    done += static_cast<uint32_t>(got);
  }
  return true;
}

}  // namespace

bool readStateBlob(v3::IBStream* stream, std::vector<uint8_t>* bytes) {
  if (!stream) return false;
  bytes->assign(kStateHeaderBytes, 0);
  if (!readExactly(stream, bytes->data(), kStateHeaderBytes)) return false;
  const uint32_t payloadBytes = getU32(bytes->data() + 12);
  // The length comes from the stream, so it is bounded before it sizes the buffer.
  if (payloadBytes > kMaxChunkBytes) return false;
  const size_t headerBytes =
      kStateHeaderBytes + (getU32(bytes->data() + 4) == kStateVersionWithFlags ? kStateFlagsBytes : 0);
  // With flags and a 20-byte payload, 4 + 20 = 24 bytes remain; nothing beyond the blob is
  // requested.
  const uint32_t rest = static_cast<uint32_t>(headerBytes - kStateHeaderBytes) + payloadBytes;
  bytes->resize(kStateHeaderBytes + rest);
  return readExactly(stream, bytes->data() + kStateHeaderBytes, rest);
}

bool writeAll(v3::IBStream* stream, const std::vector<uint8_t>& bytes) {
  if (!stream) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    int32_t wrote = 0;
    const size_t left = bytes.size() - done;
    const int32_t want = static_cast<int32_t>(left < (1u << 30) ? left : (1u << 30));
    // The cast is needed because write takes a non-const pointer.
    if (stream->write(const_cast<uint8_t*>(bytes.data() + done), want, &wrote) != v3::kResultOk || wrote <= 0 ||
        wrote > want)
      return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace orbivane_vst3
