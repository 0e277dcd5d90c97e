#include "render.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

#include "audio_file.h"
#include "demo_signal.h"
#include "orbivane_version.h"
#include "output_formats.h"
#include "vst_host.h"

namespace render {

namespace {

using Setting = vsthost::ParameterSetting;

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<Setting> resolveSettings(vsthost::Plugin& plugin, const std::vector<std::string>& texts) {
  std::vector<Setting> settings;
  for (const std::string& text : texts) {
    Setting setting;
    std::string error;
    if (!vsthost::parseSetting(plugin, text, &setting, &error)) throw Failure(error, kUsageExit);
    settings.push_back(setting);
  }
  return settings;
}

// One effect instance, driven through the calls a host makes around processing.
class Instance {
 public:
  explicit Instance(const vsthost::Module& module) {
    std::string error;
    plugin_ = vsthost::Plugin::create(module, vsthost::HostOptions(), &error);
    if (!plugin_) throw Failure(error);
    plugin_->dispatch(effOpen);
  }
  ~Instance() { stop(); }

  vsthost::Plugin& plugin() { return *plugin_; }

  // The transport plays from `startBeats` (on a whole frame) at `tempo` BPM.
  void configure(float sampleRate, int blockSize, int program, const std::vector<Setting>& settings, double tempo,
                 double startBeats) {
    vsthost::Timeline& timeline = plugin_->timeline();
    timeline.sampleRate = sampleRate;
    timeline.setTempo(tempo);
    timeline.jumpToBeat(startBeats);
    timeline.jump(std::floor(timeline.position() + 0.5));
    timeline.playing = true;
    plugin_->setSampleRate(sampleRate);
    plugin_->setBlockSize(blockSize);
    if (plugin_->effect()->numPrograms > 0) plugin_->setProgram(program);
    for (const Setting& s : settings) plugin_->setParameter(s.index, s.value);
  }

  void start() {
    plugin_->dispatch(effMainsChanged, 0, 1);
    plugin_->dispatch(effStartProcess);
    running_ = true;
  }

  void process(float** inputs, float** outputs, int frames) {
    if (plugin_->effect()->flags & effFlagsCanReplacing) {
      plugin_->processOnTimeline(inputs, outputs, frames);
    } else {
      for (int c = 0; c < 2; ++c) std::memset(outputs[c], 0, sizeof(float) * static_cast<size_t>(frames));
      plugin_->process(inputs, outputs, frames);
      plugin_->timeline().advance(frames);
    }
  }

  void stop() {
    if (!running_) return;
    running_ = false;
    plugin_->dispatch(effStopProcess);
    plugin_->dispatch(effMainsChanged, 0, 0);
  }

  void close() {
    stop();
    plugin_->close();
  }

 private:
  std::unique_ptr<vsthost::Plugin> plugin_;
  bool running_ = false;
};

struct StereoBuffer {
  explicit StereoBuffer(int frames) : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames)) {
    pointers[0] = left.data();
    pointers[1] = right.data();
  }
  StereoBuffer(const StereoBuffer&) = delete;
  StereoBuffer& operator=(const StereoBuffer&) = delete;
  std::vector<float> left, right;
  float* pointers[2];
};

// Measures the gains the plug-in applies, on instances fed 1.0 on both inputs,
// so that each output sample is a channel gain: one instance with the settings
// as given, one fully wet, whose two gains differ by twice the pan position.
// Without a "Dry/Wet" parameter the first instance serves for both.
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

class Progress {
 public:
  Progress(std::ostream& err, bool enabled, int64_t totalFrames, double sampleRate)
      : err_(err), total_(totalFrames), rate_(sampleRate) {
    enabled_ = enabled && (totalFrames < 0 || static_cast<double>(totalFrames) / sampleRate > 1.0);
  }
  ~Progress() {
    if (drawn_) err_ << '\n' << std::flush;
  }

  void update(int64_t done) {
    if (!enabled_) return;
    const int step = total_ > 0 ? static_cast<int>(100 * done / total_) : static_cast<int>(done / rate_);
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

 private:
  std::ostream& err_;
  int64_t total_;
  double rate_;  // Hz
  bool enabled_;
  bool drawn_ = false;
  int lastStep_ = -1;
};

std::string demoOutputName(OutputFormat format) {
  return std::string("orbivane-demo") + outputFormatRow(format).suffixes[0];
}

// Checked before anything is written: a render must never replace its input.
void refuseOverwritingInput(const std::string& input, const std::string& path, const char* what) {
  if (!input.empty() && sameFile(input, path))
    throw Failure(std::string("the ") + what + " " + quoted(path) + " is the input " + quoted(input) +
                      "; choose another file",
                  kUsageExit);
}

// "wrote out.wav (5000 frames, 0.11 s at 44100 Hz, 32-bit float WAV)".
std::string writtenLine(const std::string& path, OutputFormat format, long long frames, int rate,
                        const std::string& plotPath) {
  char details[128];
  std::snprintf(details, sizeof(details), " (%lld frames, %.2f s at %d Hz, %s)", frames,
                static_cast<double>(frames) / rate, rate, outputFormatRow(format).description);
  return "wrote " + path + details + (plotPath.empty() ? "" : " and " + plotPath) + "\n";
}

// Program names as a host shows each program once it is selected; a scratch
// instance is switched through them so the rendering one keeps its state.
void printListing(const vsthost::Module& module, vsthost::Plugin& plugin, std::ostream& out) {
  const AEffect* effect = plugin.effect();
  std::vector<std::string> names;
  for (VstInt32 i = 0; i < effect->numParams; ++i) names.push_back(plugin.paramName(i));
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

// Beside the tool (a build), where the same install put it, or, installed
// for one user, in ~/.vst.
std::string defaultModule() {
  const std::string path = vsthost::defaultModulePath(ORBIVANE_INSTALLED_MODULE);
  const char* home = std::getenv("HOME");
  if (access(path.c_str(), F_OK) == 0 || !home || !*home) return path;
  const std::string perUser = std::string(home) + "/.vst/" + baseName(path);
  return access(perUser.c_str(), F_OK) == 0 ? perUser : path;
}

std::unique_ptr<vsthost::Module> loadModule(const std::string& path) {
  if (access(path.c_str(), R_OK) != 0)
    throw Failure("cannot load plug-in " + quoted(path) + ": " + std::strerror(errno));
  std::string error;
  auto module = vsthost::Module::load(path, &error);
  if (!module) throw Failure(error);
  return module;
}

}  // namespace

RenderResult execute(const Options& options, std::ostream& out, std::ostream& err, bool showProgress) {
  const bool demo = options.input.empty() && !options.list;
  const bool listOnly = options.input.empty() && options.list;
  const std::string outputPath = demo ? demoOutputName(options.format) : options.output;
  const std::string plotPath = demo && options.plot.empty() ? "orbivane-demo.svg" : options.plot;

  refuseOverwritingInput(options.input, outputPath, "output");
  if (!plotPath.empty()) refuseOverwritingInput(options.input, plotPath, "plot");

  const std::string modulePath = options.plugin.empty() ? defaultModule() : options.plugin;
  const std::unique_ptr<vsthost::Module> module = loadModule(modulePath);
  Instance renderer(*module);
  const AEffect* effect = renderer.plugin().effect();
  if (effect->numInputs != 2 || effect->numOutputs != 2)
    throw Failure("plug-in " + quoted(modulePath) + " has " + std::to_string(effect->numInputs) + " inputs and " +
                  std::to_string(effect->numOutputs) + " outputs; a stereo effect is needed");
  if (options.program > 0 && options.program >= effect->numPrograms)
    throw Failure("program " + std::to_string(options.program) + " does not exist (0 to " +
                      std::to_string(effect->numPrograms - 1) + ")",
                  kUsageExit);
  const std::vector<Setting> settings = resolveSettings(renderer.plugin(), options.settings);
  const std::string effectName = renderer.plugin().effectName();

  RenderResult result;
  if (listOnly) {
    renderer.configure(static_cast<float>(kDemoSampleRate), options.blockSize, options.program, settings,
                       options.tempo, options.startBeats);
    printListing(*module, renderer.plugin(), out);
    renderer.close();
    return result;
  }

  const std::unique_ptr<AudioSource> source = demo ? demoSignal() : openAudioFile(options.input);
  const int rate = source->sampleRate();  // Hz
  const int block = options.blockSize;    // frames
  result.sampleRate = rate;
  renderer.configure(static_cast<float>(rate), block, options.program, settings, options.tempo, options.startBeats);
  if (options.list) printListing(*module, renderer.plugin(), out);

  PendingFile output(outputPath, "output");
  std::unique_ptr<PendingFile> plotFile;
  if (!plotPath.empty()) plotFile.reset(new PendingFile(plotPath, "plot"));
  AudioFileWriter writer(output, options.format, rate, 2);

  std::unique_ptr<GainProbes> probes;
  if (plotFile)
    probes.reset(new GainProbes(*module, options, static_cast<float>(rate), settings,
                                vsthost::parameterIndex(renderer.plugin(), "Dry/Wet")));

  std::vector<float> interleavedIn(static_cast<size_t>(block) * static_cast<size_t>(source->channels()));
  std::vector<float> interleavedOut(static_cast<size_t>(block) * 2);
  StereoBuffer in(block), processed(block);

  renderer.start();
  if (probes) probes->start();
  Progress progress(err, showProgress && !options.quiet, source->frames(), rate);
  for (;;) {
    const int frames = static_cast<int>(source->read(interleavedIn.data(), block));
    if (frames <= 0) break;
    for (int i = 0; i < frames; ++i) {
      if (source->channels() == 1) {
        in.left[i] = in.right[i] = interleavedIn[i];
      } else {
        in.left[i] = interleavedIn[2 * i];
        in.right[i] = interleavedIn[2 * i + 1];
      }
    }
    renderer.process(in.pointers, processed.pointers, frames);
    if (probes) probes->process(frames, &result.plot);
    for (int i = 0; i < frames; ++i) {
      interleavedOut[2 * i] = processed.left[i];
      interleavedOut[2 * i + 1] = processed.right[i];
    }
    writer.write(interleavedOut.data(), frames);
    result.frames += frames;
    progress.update(result.frames);
  }
  renderer.close();
  if (probes) probes->close();
  writer.close();

  if (plotFile) {
    PlotLabels labels;
    labels.title = "Pan position and channel gains";
    if (!effectName.empty()) labels.title = effectName + ": pan position and channel gains";
    char subtitle[256];
    std::snprintf(subtitle, sizeof(subtitle), "%s, %d Hz, %.2f s, program %d", baseName(source->name()).c_str(),
                  rate, static_cast<double>(result.frames) / rate, options.program);
    labels.subtitle = subtitle;
    for (const std::string& s : options.settings) labels.subtitle += ", " + s;
    plotFile->writeAll(plotSvg(result.plot, rate, labels));
  }

  output.commit();
  if (plotFile) {
    try {
      plotFile->commit();
    } catch (...) {
      output.removeCommitted();
      throw;
    }
  }
  if (writer.clippedSamples() > 0)
    err << "orbivane-render: warning: " << writer.clippedSamples() << " samples beyond full scale were clipped in "
        << quoted(outputPath) << " (--format wav32f keeps them)\n";
  const int64_t announced = source->announcedFrames();
  if (announced > result.frames)
    err << "orbivane-render: warning: input " << quoted(source->name()) << " ends early: " << result.frames
        << " of the " << announced << " frames its header announces were read\n";
  if (!options.quiet) out << writtenLine(outputPath, options.format, result.frames, rate, plotPath);
  return result;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progress) {
  std::string message;
  int status = kFailureExit;
  try {
    const Options options = parseArguments(args);
    if (options.help) {
      out << usage();
      return 0;
    }
    if (options.version) {
      out << "orbivane-render " << kOrbivaneVersionString << "\n";
      return 0;
    }
    execute(options, out, err, progress);
    return 0;
  } catch (const Failure& failure) {
    message = failure.what();
    status = failure.exitCode;
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  } catch (const std::exception& e) {
    message = e.what();
  }
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  err << "orbivane-render: " << message << std::endl;
  return status;
}

}  // namespace render
