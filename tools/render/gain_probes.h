// The pan position and channel gains for --plot, measured through the
// plug-in itself.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "instance.h"

namespace render {

// Measures the gains the plug-in applies, on instances fed 1.0 on both inputs,
// so that each output sample is a channel gain: one instance with the settings
// as given, one fully wet, whose two gains differ by twice the pan position.
// Without a "Dry/Wet" parameter the first instance serves for both. The
// gains are the pan law's (engine/pan.h), seen from outside.
class GainProbes {
 public:
  GainProbes(const vsthost::Module& module, const Options& options, float sampleRate,
             const std::vector<Setting>& settings, VstInt32 dryWetIndex)
      : ones_(options.blockSize), gains_(options.blockSize), wetGains_(options.blockSize), asSet_(module) {
    const int blockSize = options.blockSize, program = options.program;
    asSet_.configure(sampleRate, blockSize, program, settings, options.tempo, options.startBeats);
    if (dryWetIndex >= 0) {
      std::vector<Setting> wet = settings;
      wet.push_back({dryWetIndex, 1.0f});
      wet_.reset(new Instance(module));
      wet_->configure(sampleRate, blockSize, program, wet, options.tempo, options.startBeats);
    }
  }

  void start() {
    asSet_.start();
    if (wet_) wet_->start();
  }

  void process(int frames, PlotRecorder* plot) {
    processOnes(asSet_, &gains_, frames);
    const StereoBuffer* wet = &gains_;
    if (wet_) {
      processOnes(*wet_, &wetGains_, frames);
      wet = &wetGains_;
    }
    for (int i = 0; i < frames; ++i)
      plot->add((wet->right[i] - wet->left[i]) * 0.5f, gains_.left[i], gains_.right[i]);
  }

  void close() {
    asSet_.close();
    if (wet_) wet_->close();
  }

 private:
  // Refilled for every call: a plug-in may write into its inputs.
  void processOnes(Instance& instance, StereoBuffer* out, int frames) {
    std::fill(ones_.left.begin(), ones_.left.end(), 1.0f);
    std::fill(ones_.right.begin(), ones_.right.end(), 1.0f);
    instance.process(ones_.pointers, out->pointers, frames);
  }

  StereoBuffer ones_, gains_, wetGains_;
  Instance asSet_;
  std::unique_ptr<Instance> wet_;
};

}  // namespace render
