/*
 * Builds the Plus edition's parameter table and identity record. The first kNumParams entries are
 * the classic edition's own, so the shared parameters look the same to hosts in both editions; the
 * rest are derived from kPlusParameters. For those, specOf settles steps and list scaling from the
 * number of choices, then lets the kind set comment, group and range.
 */
#include "plus_edition.h"

#include "classic_edition.h"
#include "plus_instance.h"

namespace {

const char* const kClapFeatures[] = {"audio-effect", "stereo", nullptr};

// Starts from a continuous value with plain range 0 to 1 in group 0, and each kind changes only
// what differs. A list's scale comes from its choice count, so the list kinds in the switch leave
// plainScale alone.
contract::ParameterSpec specOf(int index) {
  // Reads a table from another source while this one is being initialised. It relies on the
  // classic specOf being constexpr, which lets those entries be formed at compile time, before any
  // initialisation at run time.
  if (index < kNumParams) return kClassicParameterSpecs[index];
  const PlusParameterInfo& info = kPlusParameters[index];
  contract::ParameterSpec spec = {info.name, info.label, 0, contract::kAutomatable, info.defaultValue, 0,
                                  0.0, 1.0, ""};
  if (info.choiceCount > 0) {
    // Entry c is the value c / (count - 1) that controls write (valueFromChoice).
    spec.steps = info.choiceCount - 1;
    spec.flags |= contract::kList;
    // Makes the plain value the entry's number: with 5 choices, entry 3 is stored as 0.75, and
    // 0.75 * 4 = 3.
    spec.plainScale = info.choiceCount - 1;
  }
  switch (info.kind) {
    case PlusParameterKind::kSync:
      spec.comment = "Free: the LFO runs at its rate; a note value locks it to the song position.";
      // Puts each sync choice in the group of the LFO it drives: kSync1 + 1 gives group 2.
      spec.group = index - kSync1 + 1;
      break;
    case PlusParameterKind::kPanLaw:
      spec.comment = "How the pan position sets the two channels' gains.";
      break;
    case PlusParameterKind::kInput:
      spec.comment = "Stereo scales each channel; Mono Sum pans the mean of the two as one source.";
      break;
    case PlusParameterKind::kDepth:
      spec.comment = "How far the summed LFOs move the signal: 100 % reaches a hard side.";
      spec.plainScale = 100.0;
      break;
    case PlusParameterKind::kSmoothing:
      spec.comment = "The time over which changes of the settings glide.";
      // The limit is in seconds and hosts are shown milliseconds, hence the factor 1000 here and
      // in the delay and hold cases.
      spec.plainScale = kMaxSmoothingSeconds * 1000.0;
      break;
    case PlusParameterKind::kCrossover:
      spec.comment = "Below this frequency the signal is not panned; below 40 Hz: off.";
      spec.plainScale = kMaxCrossoverHz;
      break;
    case PlusParameterKind::kBassMode:
      spec.comment = "Keep passes the low band as it is; Sum turns it into mono.";
      break;
    case PlusParameterKind::kPanMode:
      spec.comment = "Amplitude sets the gains; Delay delays the far side instead; Both does both.";
      break;
    case PlusParameterKind::kMaxDelay:
      spec.comment = "The far side's delay at a hard side, in the Delay and Both modes.";
      // Unlike the other times, this one does not start at zero: value 0 is the minimum delay, and
      // the scale covers only the distance from there to the maximum.
      spec.plainOffset = kMinDelaySeconds * 1000.0;
      spec.plainScale = (kMaxDelaySeconds - kMinDelaySeconds) * 1000.0;
      break;
    case PlusParameterKind::kHold:
      spec.comment = "How long an attack holds the pan position at the centre before it moves back.";
      spec.plainScale = kMaxHoldSeconds * 1000.0;
      break;
    default:
      break;
  }
  // Has to follow the choice count check above, which decides whether kList is set.
  if (!(spec.flags & contract::kList)) spec.flags |= contract::kModulatable;
  return spec;
}

}  // namespace

// One entry per index, in order: PlusInstance::parameterSpec looks entries up by position, so a
// new parameter needs its own specOf line here.
const contract::ParameterSpec kPlusParameterSpecs[kNumPlusParams] = {
    specOf(0),  specOf(1),  specOf(2),  specOf(3),  specOf(4),  specOf(5),  specOf(6),  specOf(7),  specOf(8),
    specOf(9),  specOf(10), specOf(11), specOf(12), specOf(13), specOf(14), specOf(15), specOf(16), specOf(17),
    specOf(18), specOf(19), specOf(20), specOf(21), specOf(22), specOf(23), specOf(24),
};

const contract::Identity kPlusIdentity = {
    "Orbivane Plus",
    contract::kVendor,
    contract::kVersion,
    contract::fourCharId('O', 'r', 'b', 'P'),
    {0x4F726250, 0x2853DF9B, 0x765F4972, 0xE933308E},
    "Fx|Spatial",
    "urn:harvelt:orbivane-plus",
    "urn:harvelt:orbivane-plus:ui",
    "harvelt.orbivane-plus",
    kClapFeatures,
    2,
    2,
    true,
    true,
    24,  // 23 characters and the zero: the smallest program name buffer a host has
    false,
    true,
    "A stereo auto-panner for songs: three LFOs, each free or locked to the song position by a note value, "
    "summed into one pan position per sample with an overall depth, a choice of pan law, a mono-sum input and "
    "smoothing of every change.",
    "Tempo-synced stereo auto-panner",
    "SpatialPlugin",
    kPlusParameterSpecs,
    kNumPlusParams,
    // Bass Mono, its mode, Pan Mode, Max Delay, Transient Hold
    kNumPlusParams - kFirstPlusParams,
};
