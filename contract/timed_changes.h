// A block with parameter changes at frames, as an instance runs it: cut at
// each change's frame, the change applied, the next piece run with the
// transport moved on to its first frame.
#pragma once

#include "process_block.h"

namespace contract {

// apply(const ParameterChange&) sets one value; run(const ProcessBlock&) runs
// one piece without changes. A change's frame is taken within 0 .. frames - 1
// and never before the change ahead of it, so any list is safe; in an empty
// block the changes are applied and nothing runs.
template <class Apply, class Run>
void runWithChanges(const ProcessBlock& block, double sampleRate, Apply&& apply, Run&& run) {
  const int32_t frames = block.frames > 0 ? block.frames : 0;
  const int32_t count = block.changes ? block.changeCount : 0;
  int32_t done = 0;
  int32_t next = 0;
  const auto frameOf = [&](int32_t i) {
    int32_t at = block.changes[i].frame;
    if (at > frames - 1) at = frames - 1;
    return at < done ? done : at;
  };
  while (true) {
    while (next < count && frameOf(next) <= done) apply(block.changes[next++]);
    const int32_t end = next < count ? frameOf(next) : frames;
    if (end <= done) return;
    ProcessBlock piece = block;
    Transport moved;
    if (done > 0 && block.transport) {
      moved = transportAfter(*block.transport, done, sampleRate);
      piece.transport = &moved;
    }
    for (int c = 0; c < 2; ++c) {
      piece.in[c] = block.in[c] + done;
      piece.out[c] = block.out[c] + done;
    }
    piece.frames = end - done;
    piece.changes = nullptr;
    piece.changeCount = 0;
    run(piece);
    done = end;
  }
}

}  // namespace contract
