/*
 * Formats what the tool says to its user: a progress line redrawn in place, the line that reports
 * the written files, and the listing of parameters and programs. The render loop calls update()
 * after each block, and it draws only when the step has changed. The listing reads values from the
 * instance it is given and program names from a second one.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "output_formats.h"

namespace render {

void Progress::update(int64_t done) {
  if (!enabled_) return;
  // Whole percent when the length is known, else whole seconds: 44100 of 88200 frames give 50, and
  // 15 of the bar's 30 characters are filled.
  const int step = total_ > 0 ? static_cast<int>(100 * done / total_) : static_cast<int>(done / rate_);
  // Many blocks can share one step, and these are not redrawn. drawn_ also tells the destructor to
  // end the line.
  if (drawn_ && step == lastStep_) return;
  lastStep_ = step;
  drawn_ = true;
  char line[128];
  if (total_ > 0) {
    constexpr int kBarWidth = 30;  // characters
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
  // Holds the figures only; the paths are joined as strings, so their length does not matter.
  char details[128];
  std::snprintf(details, sizeof(details), " (%lld frames, %.2f s at %d Hz, %s)", frames,
                static_cast<double>(frames) / rate, rate, outputFormatRow(format).description);
  return "wrote " + path + details + (plotPath.empty() ? "" : " and " + plotPath) + "\n";
}

void printListing(const vsthost::Module& module, vsthost::Plugin& plugin, std::ostream& out) {
  const AEffect* effect = plugin.effect();
  std::vector<std::string> names;
  for (VstInt32 i = 0; i < effect->numParams; ++i) names.push_back(plugin.paramName(i));
  // The width of the heading "name", the least the column can have.
  size_t nameWidth = 4;
  for (const std::string& n : names) nameWidth = std::max(nameWidth, n.size());
  char line[512];
  out << plugin.effectName() << ", program " << plugin.program() << " \"" << plugin.programName() << "\"\n\n";
  std::snprintf(line, sizeof(line), "%5s  %-*s  %-8s  %-12s  %s\n", "index", static_cast<int>(nameWidth), "name",
                "value", "display", "label");
  out << line;
  for (VstInt32 i = 0; i < effect->numParams; ++i) {
    std::snprintf(line, sizeof(line), "%5d  %-*s  %-8.6f  %-12s  %s\n", static_cast<int>(i),
                  static_cast<int>(nameWidth), names[static_cast<size_t>(i)].c_str(),
                  static_cast<double>(plugin.getParameter(i)), plugin.paramDisplay(i).c_str(),
                  plugin.paramLabel(i).c_str());
    out << line;
  }
  out << "\nprograms:\n";
  // Taken from the given instance, as the scratch one is about to step through the programs.
  const VstInt32 current = plugin.program();
  Instance scratch(module);
  for (VstInt32 p = 0; p < effect->numPrograms; ++p) {
    scratch.plugin().setProgram(p);
    std::snprintf(line, sizeof(line), "%5d  %s%s\n", static_cast<int>(p), scratch.plugin().programName().c_str(),
                  p == current ? "  (current)" : "");
    out << line;
  }
  scratch.close();
}

}  // namespace render
