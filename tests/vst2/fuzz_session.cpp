// One fuzz input is one host session. Its bytes choose a sequence of
// dispatcher opcodes (known and unknown), parameter calls and process calls,
// each with sane or insane index, value and opt, and always with buffers that
// are valid for the opcode as hosts pass them. A chunk to set is either bytes
// of the input or the last chunk the plug-in handed out, with bytes changed,
// cut short or lengthened, and its CRC made good again or not. After the
// sequence the instance must still answer sanely, and effClose must free
// everything.
#include "fuzz_session.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_bytes.h"
#include "plus_chunk.h"

namespace {

using fuzz::Bytes;
using fuzz::count;

const VstInt32 kIndices[] = {0, 1, 2, 3, 11, 12, 13, 15, 16, -1, 255, INT32_MAX, INT32_MIN};
const VstIntPtr kValues[] = {0, 1, 2, -1, 15, 16, 32, 512, 1024, 8192, 48000, INT32_MAX, INT32_MIN,
                             INTPTR_MAX, INTPTR_MIN};
const float kOpts[] = {0.0f,     1.0f,      0.5f,      -1.0f, 2.0f,   44100.0f, 48000.0f, 8000.0f, 384000.0f,
                       NAN,      INFINITY,  -INFINITY, 1e-45f, 1e-40f, FLT_MAX,  -0.0f,    1e30f,   -1e30f};

VstInt32 pickIndex(Bytes& b) {
  const uint8_t k = b.u8();
  return k < 224 ? kIndices[k % count(kIndices)] : static_cast<VstInt32>(b.u32());
}

VstIntPtr pickValue(Bytes& b) {
  const uint8_t k = b.u8();
  if (k < 224) return kValues[k % count(kValues)];
  uint64_t raw = b.u32();
  if (k & 1) raw = (raw << 32) | b.u32();
  return static_cast<VstIntPtr>(raw);
}

float pickOpt(Bytes& b) { return fuzz::pickFloat(b, kOpts); }

VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int kMaxFrames = 4096;
constexpr size_t kTextBuffer = 256;  // what most hosts pass for texts

// Exactly sized heap buffers, so AddressSanitizer sees any write past them.
struct Buffers {
  std::vector<float> channels[4];
  Buffers() {
    for (auto& c : channels) c.assign(kMaxFrames, 0.0f);
  }
};

void processCall(AEffect* e, Bytes& b, Buffers& buffers) {
  const uint8_t mode = b.u8();
  VstInt32 frames = static_cast<VstInt32>(b.u8()) * 16 + (b.u8() % 16);
  if (mode & 8) frames = -frames;
  if (frames > kMaxFrames) frames = kMaxFrames;
  for (auto& c : buffers.channels)
    for (int i = 0; i < kMaxFrames; ++i) c[i] = static_cast<float>((i * 7919 + mode) % 2001 - 1000) / 1000.0f;
  if (mode & 16) buffers.channels[0][b.u8() % kMaxFrames] = pickOpt(b);  // a special sample
  float* in[2] = {buffers.channels[0].data(), buffers.channels[1].data()};
  float* out[2] = {buffers.channels[2].data(), buffers.channels[3].data()};
  float** outputs = (mode & 2) ? in : out;
  if (mode & 1)
    e->process(e, in, outputs, frames);
  else
    e->processReplacing(e, in, outputs, frames);
}

// The chunk the plug-in last handed out, copied while its memory must be valid.
struct Session {
  std::vector<uint8_t> lastChunk;
};

// A chunk for effSetChunk, exactly sized so AddressSanitizer sees a read past it.
std::vector<uint8_t> chunkToSet(Bytes& b, const Session& session) {
  const uint8_t mode = b.u8();
  std::vector<uint8_t> chunk;
  if (mode < 128 && !session.lastChunk.empty()) {
    chunk = session.lastChunk;
    for (int edits = b.u8() % 8; edits > 0; --edits) chunk[b.u16() % chunk.size()] = b.u8();
    if (mode & 1) chunk.resize(b.u16() % (chunk.size() + 64));
    // The header's CRC over what follows it (the Plus format's), as a forger would.
    if ((mode & 2) && chunk.size() >= 16) {
      const uint32_t crc = crc32(chunk.data() + 16, chunk.size() - 16);
      for (int i = 0; i < 4; ++i) chunk[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
  } else {
    chunk.resize(b.u16() % 4096);
    for (uint8_t& byte : chunk) byte = b.u8();
  }
  return chunk;
}

// False when an answer broke the interface.
bool dispatchCall(AEffect* e, Bytes& b, bool mayOpenEditor, Session& session) {
  const uint8_t pick = b.u8();
  VstInt32 opcode = pick < 240 ? static_cast<VstInt32>(pick % 80) : static_cast<VstInt32>(b.u32());
  // Closing ends the session.
  if ((opcode == effEditOpen && !mayOpenEditor) || opcode == effClose) opcode = effEditIdle;
  const VstInt32 index = pickIndex(b);
  VstIntPtr value = pickValue(b);
  const float opt = pickOpt(b);

  std::vector<char> text(kTextBuffer);
  const size_t length = b.u8() % kTextBuffer;
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(b.u8() | 1);
  text[length] = 0;
  ERect* rect = nullptr;
  void* chunk = nullptr;
  std::vector<uint8_t> chunkIn;
  std::vector<char> block(kTextBuffer, 0);  // events, pin or parameter properties, arrangements
  void* ptr = text.data();
  static char parentWindow;
  switch (opcode) {
    case effEditOpen:
      ptr = &parentWindow;
      break;
    case effEditGetRect:
      ptr = &rect;
      break;
    case effGetChunk:
      ptr = &chunk;
      break;
    case effSetChunk:
      chunkIn = chunkToSet(b, session);
      value = static_cast<VstIntPtr>(chunkIn.size());
      ptr = chunkIn.empty() ? static_cast<void*>(block.data()) : static_cast<void*>(chunkIn.data());
      break;
    case effProcessEvents:
    case effGetInputProperties:
    case effGetOutputProperties:
    case effGetParameterProperties:
      ptr = block.data();
      break;
    case 42:  // effSetSpeakerArrangement: value and ptr are arrangements
      value = reinterpret_cast<VstIntPtr>(block.data());
      ptr = block.data();
      break;
    default:
      break;
  }
  if (b.u8() == 0xFF) ptr = nullptr;
  const VstIntPtr answer = e->dispatcher(e, opcode, index, value, ptr, opt);
  if (opcode == effGetChunk && ptr && answer > 0) {
    if (!chunk) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(chunk);
    session.lastChunk.assign(bytes, bytes + answer);
  }
  return !(opcode == effEditGetRect && rect && (rect->right < rect->left || rect->bottom < rect->top));
}

// What must hold after any sequence.
bool answersSane(AEffect* e, size_t longestDisplay) {
  bool sane = true;
  const VstIntPtr program = e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0.0f);
  sane = sane && program >= 0 && program < e->numPrograms;
  for (VstInt32 i : {-1, e->numParams, INT32_MAX}) sane = sane && e->getParameter(e, i) == 0.0f;
  std::vector<char> text(kTextBuffer);
  for (VstInt32 opcode : {effGetProgramName, effGetEffectName, effGetVendorString, effGetProductString}) {
    std::memset(text.data(), 0, text.size());
    e->dispatcher(e, opcode, 0, 0, text.data(), 0.0f);
    sane = sane && std::memchr(text.data(), 0, 32) != nullptr;
  }
  for (VstInt32 i = 0; i < e->numParams; ++i) {
    std::memset(text.data(), 0, text.size());
    e->dispatcher(e, effGetParamDisplay, i, 0, text.data(), 0.0f);
    sane = sane && std::strlen(text.data()) <= longestDisplay;
  }
  return sane;
}

}  // namespace

bool runSession(EntryPoint entry, const uint8_t* data, size_t size, bool mayOpenEditor, size_t longestDisplay) {
  AEffect* e = entry(host);
  if (!e || e->magic != kEffectMagic) return false;
  bool sane = true;
  Buffers buffers;
  Session session;
  Bytes b(data, size);
  for (int steps = 0; !b.empty() && steps < 256; ++steps) {
    switch (b.u8() % 8) {
      case 0:
        e->setParameter(e, pickIndex(b), pickOpt(b));
        break;
      case 1:
        e->getParameter(e, pickIndex(b));
        break;
      case 2:
        processCall(e, b, buffers);
        break;
      default:
        sane = dispatchCall(e, b, mayOpenEditor, session) && sane;
        break;
    }
  }
  sane = answersSane(e, longestDisplay) && sane;
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
  return sane;
}
