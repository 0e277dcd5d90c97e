/*
 * Builds the shared version constants from one set of version macros, and extrapolates a transport
 * a number of frames ahead.
 */
#include "identity.h"
#include "orbivane_version.h"
#include "process_block.h"

namespace contract {

const char* const kVendor = ORBIVANE_VENDOR;
const int32_t kVersion = kOrbivaneVersionMajor * 1000 + kOrbivaneVersionMinor * 100 + kOrbivaneVersionPatch;
const char* const kVersionString = kOrbivaneVersionString;
const VersionParts kVersionParts = {kOrbivaneVersionMajor, kOrbivaneVersionMinor, kOrbivaneVersionPatch};

Transport transportAfter(const Transport& start, int32_t frames, double sampleRate) {
  Transport t = start;
  if (frames <= 0) return t;
  // Cleared only once frames have passed, so a zero-length step keeps the flag.
  t.changed = false;
  if (!start.playing) return t;
  const double along = static_cast<double>(frames);
  t.samplePosition = start.samplePosition + along;
  const double rate = start.sampleRate > 0.0 ? start.sampleRate : sampleRate;
  // At 44100 Hz and tempo 120, 22050 frames add 22050 * 120 / (60 * 44100) = 1 beat; without a
  // usable tempo or rate, beats stay put.
  if (start.hasBeats && start.hasTempo && start.tempo > 0.0 && rate > 0.0)
    t.beats = start.beats + along * start.tempo / (60.0 * rate);
  return t;
}

}  // namespace contract
