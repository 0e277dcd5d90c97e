#include "pan_block.h"

#include "pan.h"

void processBlockReference(const LfoSettings& settings, const PanBlock& block) {
  for (int32_t i = 0; i < block.frames; ++i) {
    // The frame's input first, then the rate and the amount: a change made
    // before the frame is read reaches it.
    const float dryL = block.inL[i];
    const float dryR = block.inR[i];
    inputReadFirst();
    const float m = panPosition(settings, lfoTime(*block.sampleCounter, liveValue(block.sampleRate)));
    const float amount = liveValue(block.dryWet);
    const float left = dryWetMix(dryL, pannedLeft(dryL, m), amount);
    const float right = dryWetMix(dryR, pannedRight(dryR, m), amount);
    block.outL[i] = block.replacing ? left : accumulated(block.outL[i], left);
    block.outR[i] = block.replacing ? right : accumulated(block.outR[i], right);
    *block.sampleCounter = nextSampleCount(*block.sampleCounter);
  }
}
