/*
 * Translates the classic parameter table into the descriptions hosts are given, and fills the
 * edition's identity record. Each entry of kParameters goes through specOf, which picks range,
 * flags and comment by the parameter's kind. The resulting table serves the identity here,
 * ClassicInstance::parameterSpec and the Plus edition, which copies its entries.
 */
#include "classic_edition.h"

#include "classic_instance.h"
#include "mappings.h"

namespace {

// The null entry ends the list, as CLAP expects of plugin features.
const char* const kClapFeatures[] = {"audio-effect", "stereo", nullptr};

constexpr contract::ParameterSpec specOf(int index) {
  const ParameterInfo& info = kParameters[index];
  // Four parameters per LFO in index order: index 7 gives 7 / 4 + 1 = group 2. Dry/Wet comes after
  // them and takes 0.
  const int32_t group = index < kDryWet ? index / 4 + 1 : 0;
  contract::ParameterSpec spec = {info.name, info.label, 0, contract::kAutomatable, info.defaultValue, group,
                                  0.0, 1.0, ""};
  switch (info.kind) {
    case ParameterKind::kFrequency:
      spec.plainOffset = static_cast<double>(kMinFrequency);
      // The casts come before the subtraction, so the range is formed in double and the normalised
      // value 1 lands on the maximum.
      spec.plainScale = static_cast<double>(kMaxFrequency) - static_cast<double>(kMinFrequency);
      spec.comment = "The LFO's rate.";
      break;
    case ParameterKind::kAmplitude:
      spec.plainOffset = static_cast<double>(kMinAmplitude);
      spec.plainScale = static_cast<double>(kMaxAmplitude) - static_cast<double>(kMinAmplitude);
      spec.comment = "The LFO's share of the pan position: 0 none, 1 as far as a hard side.";
      break;
    case ParameterKind::kWaveform:
      // Entry k is the selector position k / 3, which the sound maps back to k.
      spec.steps = kNumWaveforms - 1;
      spec.flags |= contract::kList;
      spec.plainScale = kNumWaveforms - 1;
      spec.comment = "The LFO's waveform.";
      break;
    case ParameterKind::kPhase:
      spec.flags |= contract::kPeriodic;
      spec.plainScale = 360.0;  // as degreesFromValue
      spec.comment = "The LFO's phase at the start.";
      break;
    case ParameterKind::kDryWet:
      spec.comment = "The mix of the input (0) and the panned signal (1).";
      break;
  }
  // Every continuous value may be offset by a host's modulation.
  if (!(spec.flags & contract::kList)) spec.flags |= contract::kModulatable;
  return spec;
}

}  // namespace

// Entry i must describe parameter i, because lookups use the index directly.
const contract::ParameterSpec kClassicParameterSpecs[kNumParams] = {
    specOf(0), specOf(1), specOf(2),  specOf(3),  specOf(4),  specOf(5), specOf(6),
    specOf(7), specOf(8), specOf(9), specOf(10), specOf(11), specOf(12),
};

// The values go in by position, so their order must match contract::Identity; the spec table and
// its count belong together.
const contract::Identity kClassicIdentity = {
    "Orbivane",
    contract::kVendor,
    contract::kVersion,
    contract::fourCharId('O', 'r', 'b', 'V'),
    {0x4F726256, 0x105D5F6C, 0xAB44EECF, 0xB05AAC5D},
    "Fx|Spatial",
    "urn:harvelt:orbivane",
    "urn:harvelt:orbivane:ui",
    "harvelt.orbivane",
    kClapFeatures,
    2,
    2,
    false,
    false,
    kProgramNameSize,
    true,
    false,
    "A stereo auto-panner: three low-frequency oscillators, each with its own rate, depth, phase and waveform, "
    "summed into one pan position per sample; a dry/wet amount blends the panned signal with the input.",
    "Stereo auto-panner with three LFOs",
    "SpatialPlugin",
    kClassicParameterSpecs,
    kNumParams,
    0,
};
