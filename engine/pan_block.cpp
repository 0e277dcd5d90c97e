#include "pan_block.h"

#include "pan.h"

void processBlockReference(const LfoSettings& settings, const PanBlock& block) {
  for (int32_t i = 0; i < block.frames; ++i) {
    const float m = panPosition(settings, lfoTime(*block.sampleCounter, *block.sampleRate));
    const float dryL = block.inL[i];
    const float dryR = block.inR[i];
    const float amount = *block.dryWet;
    const double left = dryWetMix(dryL, pannedLeft(dryL, m), amount);
    const double right = dryWetMix(dryR, pannedRight(dryR, m), amount);
    block.outL[i] = block.replacing ? static_cast<float>(left) : accumulated(block.outL[i], left);
    block.outR[i] = block.replacing ? static_cast<float>(right) : accumulated(block.outR[i], right);
    *block.sampleCounter = nextSampleCount(*block.sampleCounter);
  }
}
