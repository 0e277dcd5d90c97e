// What the tool tells its user besides the files: the progress bar, the
// line that reports the output.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "instance.h"

namespace render {

class Progress {
 public:
  Progress(std::ostream& err, bool enabled, int64_t totalFrames, double sampleRate)
      : err_(err), total_(totalFrames), rate_(sampleRate) {
    enabled_ = enabled && (totalFrames < 0 || static_cast<double>(totalFrames) / sampleRate > 1.0);
  }
  ~Progress() {
    if (drawn_) err_ << '\n' << std::flush;
  }

  void update(int64_t done);

 private:
  std::ostream& err_;
  int64_t total_;
  double rate_;  // Hz
  bool enabled_;
  bool drawn_ = false;
  int lastStep_ = -1;
};

// "wrote out.wav (5000 frames, 0.11 s at 44100 Hz, 32-bit float WAV)".
std::string writtenLine(const std::string& path, OutputFormat format, long long frames, int rate,
                        const std::string& plotPath);

}  // namespace render
