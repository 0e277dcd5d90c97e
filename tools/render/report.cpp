/*
 * Redraws one terminal line while frames are rendered, each time from a carriage return so that it
 * overwrites the last, and builds the message that reports the written output.
 */
#include "report.h"

#include <cstdio>

#include "output_formats.h"

namespace render {

void Progress::update(int64_t done) {
  if (!enabled_) return;
  // Whole percent when the total is known, whole seconds otherwise: 22050 of 88200 frames give 25.
  // The line is redrawn only when this number changes.
  const int step = total_ > 0 ? static_cast<int>(100 * done / total_) : static_cast<int>(done / rate_);
  if (drawn_ && step == lastStep_) return;
  lastStep_ = step;
  drawn_ = true;
  char line[128];
  if (total_ > 0) {
    constexpr int kBarWidth = 30;  // characters
    // At 50 percent this is 15 marks, followed by 15 blanks, so the bar keeps its length.
    const int filled = kBarWidth * step / 100;
    std::snprintf(line, sizeof(line), "\rrendering [%.*s%.*s] %3d%%  %.1f of %.1f s", filled,
                  "##############################", kBarWidth - filled, "                              ", step,
                  static_cast<double>(done) / rate_, static_cast<double>(total_) / rate_);
  } else {
    std::snprintf(line, sizeof(line), "\rrendering %.1f s", static_cast<double>(done) / rate_);
  }
  err_ << line << std::flush;
}

std::string writtenLine(const std::string& path, OutputFormat format, long long frames, int rate,
                        const std::string& plotPath) {
  char details[128];
  std::snprintf(details, sizeof(details), " (%lld frames, %.2f s at %d Hz, %s)", frames,
                static_cast<double>(frames) / rate, rate, outputFormatRow(format).description);
  return "wrote " + path + details + (plotPath.empty() ? "" : " and " + plotPath) + "\n";
}

}  // namespace render
