// The plug-in side of a render: the module, found and loaded, and effect
// instances driven through the calls a host makes around processing.
#pragma once

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render.h"
#include "vst_host.h"

namespace render {

using Setting = vsthost::ParameterSetting;

std::string quoted(const std::string& text);
std::string baseName(const std::string& path);

// The classic module in the first of the folders a bare --plugin name is
// looked for in (beside the tool, where the same install put it, ...).
std::string defaultModule();
// Throws Failure naming the path and the loader's reason.
std::unique_ptr<vsthost::Module> loadModule(const std::string& path);
// --set texts as parameter indices and values; throws Failure (usage) for a bad one.
std::vector<Setting> resolveSettings(vsthost::Plugin& plugin, const std::vector<std::string>& texts);

// One effect instance, driven through the calls a host makes around processing.
class Instance {
 public:
  explicit Instance(const vsthost::Module& module);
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

}  // namespace render
