// orbivane-render as a library: the command line, the render loop through a
// plug-in module and the plot, callable by tests with streams of their own.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace render {

enum class OutputFormat { kWav16, kWav24, kWav32f, kFlac, kAiff };

struct Options {
  std::string input;   // empty: the built-in demo (or, with --list, nothing rendered)
  std::string output;
  std::string plugin;  // empty: the module built beside the executable
  std::string plot;    // empty: no picture
  int program = 0;
  std::vector<std::string> settings;  // NAME=VALUE, applied in this order
  std::string preset;                 // applied after the program, before the settings
  std::string savePreset;             // written after the settings; without IN and OUT nothing is rendered
  bool force = false;                 // --save-preset may replace a file
  int blockSize = 512;                // frames per processing call
  double tempo = 120.0;               // BPM, the timeline the host reports
  double startBeats = 0.0;            // quarter notes: the song position of the input's first frame
  OutputFormat format = OutputFormat::kWav32f;
  bool formatGiven = false;
  bool list = false;
  bool quiet = false;  // nothing on the output streams but errors and warnings
  bool help = false;
  bool version = false;
};

constexpr int kUsageExit = 2;
constexpr int kFailureExit = 1;

// What went wrong, in one line that names the thing (file, option, parameter).
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message, int exitCode = kFailureExit)
      : std::runtime_error(message), exitCode(exitCode) {}
  int exitCode;
};

// Throws Failure (exit code kUsageExit) for a malformed command line.
Options parseArguments(const std::vector<std::string>& args);
std::string usage();

// Min and max of the pan position and the two channel gains over each column
// of the time axis. A column covers framesPerColumn() frames; columns merge in
// pairs as the render grows, so any length fits in a bounded picture.
class PlotRecorder {
 public:
  struct Range {
    float min, max;
  };
  struct Column {
    Range pan, left, right;
  };

  explicit PlotRecorder(size_t maxColumns = 1024);  // even
  void add(float pan, float leftGain, float rightGain);
  const std::vector<Column>& columns() const { return columns_; }
  long long framesPerColumn() const { return framesPerColumn_; }
  long long frames() const { return frames_; }

 private:
  void halve();

  size_t maxColumns_;
  std::vector<Column> columns_;
  long long framesPerColumn_ = 1;
  long long filled_ = 0;  // frames in the last column
  long long frames_ = 0;
};

struct PlotLabels {
  std::string title;
  std::string subtitle;
};

// A standalone SVG document: pan position above, channel gains below, time in seconds.
std::string plotSvg(const PlotRecorder& recorder, double sampleRate, const PlotLabels& labels);

// What a render produced, for callers that look closer than the files.
struct RenderResult {
  long long frames = 0;
  int sampleRate = 0;  // Hz
  PlotRecorder plot;
};

// Carries out parsed options. Throws Failure; leaves no output file behind then.
RenderResult execute(const Options& options, std::ostream& out, std::ostream& err, bool progress);

// The whole command: parses, executes, prints one line on `err` for a failure
// and returns the exit status. `progress` draws a progress bar on `err`.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progress);

// Makes SIGINT, SIGTERM and SIGHUP remove unfinished output files before the process ends.
void removePendingFilesOnSignal();

}  // namespace render
