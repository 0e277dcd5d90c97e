/*
 * Turns a byte string into one LV2 host session and judges how it ends. The first bytes choose a
 * rate, and creation must succeed exactly when that rate is usable. Each later step takes a byte
 * modulo 6 to change a control, run, run with a port unconnected, toggle activation or connect an
 * invalid port. The ports point into one control array and four audio buffers that live for the
 * whole session. Whatever the bytes did, the ending restores defaults, noise and wiring, runs 512
 * frames and checks the output.
 */
#include "lv2_fuzz_session.h"

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz_bytes.h"
#include "lfo.h"
#include "lv2_ports.h"

namespace {

using fuzz::Bytes;
using fuzz::count;

constexpr uint32_t kMaxFrames = 8192;

// The last two are finite as doubles but leave float's range: 1e300 is too large, 1e-300 rounds to
// zero.
const double kRates[] = {44100.0, 48000.0, 96000.0, 8000.0, 1.0, 0.0, -44100.0, NAN, INFINITY, 1e300, 1e-300};
const float kValues[] = {0.0f,   1.0f,     0.5f,     -1.0f,  2.0f,   3.0f,    5.0f,   360.0f, 0.01f, 1e-45f,
                         1e-40f, FLT_MAX, -FLT_MAX, NAN,    INFINITY, -INFINITY, -0.0f, 1e30f, 720.0f, 4.0f};
const uint32_t kFrames[] = {0, 1, 2, 3, 15, 16, 17, 63, 64, 65, 511, 512, 513, 4096, 8191, 8192};

double pickRate(Bytes& b) {
  const uint8_t k = b.u8();
  if (k < 224) return kRates[k % count(kRates)];
  const uint64_t bits = (static_cast<uint64_t>(b.u32()) << 32) | b.u32();
  double rate;
  std::memcpy(&rate, &bits, sizeof(rate));
  return rate;
}

float pickValue(Bytes& b) { return fuzz::pickFloat(b, kValues); }

uint32_t pickFrames(Bytes& b) {
  const uint8_t k = b.u8();
  if (k < 224) return kFrames[k % count(kFrames)];
  // Modulo 8193 keeps 8192 itself reachable and never exceeds the buffers: 8192 stays 8192, 8193
  // becomes 0.
  return ((static_cast<uint32_t>(b.u8()) << 8) | b.u8()) % (kMaxFrames + 1);
}

// What the VST 2 form takes as a rate, for the float the engine holds.
bool usableRate(double rate) { return isUsableSampleRate(static_cast<float>(rate)); }

// Exactly sized heap buffers, so AddressSanitizer sees any access past them.
struct Buffers {
  std::vector<float> channels[4];
  Buffers() {
    for (auto& c : channels) c.assign(kMaxFrames, 0.0f);
  }
  // Values stay within -1 to 1: with mode 0, frame 0 gives -1.0 and frame 1 gives (1916 - 1000) /
  // 1000 = 0.916.
  void fill(uint8_t mode) {
    for (auto& c : channels)
      for (uint32_t i = 0; i < kMaxFrames; ++i)
        c[i] = static_cast<float>(static_cast<int>((i * 7919 + mode) % 2001) - 1000) / 1000.0f;
  }
};

}  // namespace

bool runLv2Session(const LV2_Descriptor* d, const Lv2Edition& edition, const uint8_t* data, size_t size) {
  const uint32_t kControls = static_cast<uint32_t>(edition.numControls);
  const uint32_t kFirstAudio = audioPortIndex(edition, kInputLeft);  // in L, in R, out L, out R
  const uint32_t kLastPort = kControls + 3 + (edition.readsTime ? 1 : 0);
  Bytes b(data, size);
  const double rate = pickRate(b);
  LV2_Handle h = d->instantiate(d, rate, "/nonexistent/", nullptr);
  if (!h) return !usableRate(rate);
  // The wrongly accepted instance is still cleaned up, so the failure isn't reported as a leak
  // too.
  if (!usableRate(rate)) {
    d->cleanup(h);
    return false;
  }

  // Sane port values: the fresh program's.
  std::vector<float> defaults(kControls);
  for (uint32_t p = 0; p < kControls; ++p)
    defaults[p] = exactPortValueOf(edition.controls[p], edition.controls[p].defaultValue);
  // The ports keep pointers to these elements, so the vector must not be resized while the
  // instance lives.
  std::vector<float> controls = defaults;
  Buffers buffers;
  float* audio[4] = {buffers.channels[0].data(), buffers.channels[1].data(), buffers.channels[2].data(),
                     buffers.channels[3].data()};
  for (uint32_t p = 0; p < kControls; ++p) d->connect_port(h, controlPortIndex(edition, static_cast<int>(p)), &controls[p]);
  for (uint32_t c = 0; c < 4; ++c) d->connect_port(h, kFirstAudio + c, audio[c]);
  bool active = false;
  if (b.u8() & 1) {
    d->activate(h);
    active = true;
  }

  for (int steps = 0; !b.empty() && steps < 256; ++steps) {
    switch (b.u8() % 6) {
      case 0:
      case 1:
        // C++17 evaluates the right side first, so the value's bytes come before the index byte.
        controls[b.u8() % kControls] = pickValue(b);
        break;
      case 2: {
        const uint8_t mode = b.u8();
        buffers.fill(mode);
        if (mode & 16) buffers.channels[0][b.u8() % kMaxFrames] = pickValue(b);
        const bool inPlace = mode & 2;
        // This wiring persists into later steps, until another run step or a reconnection changes
        // it.
        for (uint32_t c = 0; c < 2; ++c) d->connect_port(h, kFirstAudio + 2 + c, inPlace ? audio[c] : audio[2 + c]);
        // Read even while inactive, so activation doesn't shift the meaning of the bytes that
        // follow.
        const uint32_t frames = pickFrames(b);
        if (active) d->run(h, frames);  // hosts run active instances only
        break;
      }
      case 3: {
        // A port left unconnected, then connected again.
        const uint32_t which = b.u8() % (kControls + 4);
        const uint32_t port =
            which < kControls ? controlPortIndex(edition, static_cast<int>(which)) : kFirstAudio + (which - kControls);
        d->connect_port(h, port, nullptr);
        const uint32_t frames = pickFrames(b);
        if (active) d->run(h, frames);
        d->connect_port(h, port, which < kControls ? static_cast<void*>(&controls[which]) : audio[which - kControls]);
        break;
      }
      case 4:
        if (active)
          d->deactivate(h);
        else
          d->activate(h);
        active = !active;
        break;
      default:
        // A port that does not exist.
        d->connect_port(h, kLastPort + 1 + b.u32() % (UINT32_MAX - kLastPort - 1), &controls[0]);
        break;
    }
  }

  // Sane controls again: the sound must be finite, and within twice the
  // input (the louder one where an edition can sum them; for Plus, whose
  // crossover and delay hear past frames, the block's loudest).
  std::copy(defaults.begin(), defaults.end(), controls.begin());  // the ports stay where they are
  buffers.fill(0);
  // An earlier in-place run may have left the outputs on the input buffers, which would overwrite
  // the input the check compares against.
  for (uint32_t c = 0; c < 4; ++c) d->connect_port(h, kFirstAudio + c, audio[c]);
  if (!active) d->activate(h);
  active = true;
  d->run(h, 512);
  float peak = 0.0f;
  for (uint32_t i = 0; i < 512; ++i) peak = std::fmax(peak, std::fmax(std::fabs(audio[0][i]), std::fabs(audio[1][i])));
  bool sane = true;
  for (uint32_t i = 0; i < 512; ++i)
    for (uint32_t c = 0; c < 2; ++c) {
      const float out = audio[2 + c][i];
      // Without readsTime the limit is per frame and channel: input 0.25 allows 0.5, and a zero
      // input demands exact silence.
      const float in = edition.readsTime ? peak : std::fabs(audio[c][i]);
      sane = sane && std::isfinite(out) && std::fabs(out) <= 2.0f * in;
    }
  d->deactivate(h);
  d->cleanup(h);
  return sane;
}
