// Orbivane Plus's LV2 ports and description: the classic thirteen, then the
// sync choices, depth, pan law, input and smoothing, and after the audio and
// time ports the parameters added after the first release (Bass Mono, its
// mode, Pan Mode, Max Delay, Transient Hold), so that every earlier port
// keeps its index.
#include "lv2_ports.h"
#include "plus_edition.h"

const Lv2Edition& orbivanePlusEdition() {
  static const Lv2Table table(
      kPlusIdentity, kPlusParameterSpecs, kNumPlusParams,
      {"A stereo auto-panner for songs: three LFOs, each free or locked to the song position by a note value, "
       "summed into one pan position per sample with an overall depth, a choice of pan law, a mono-sum input and "
       "smoothing of every change.",
       "Tempo-synced stereo auto-panner", "SpatialPlugin", true, kNumPlusParams - kFirstPlusParams});
  return table.edition();
}
