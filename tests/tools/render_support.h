// Shared by the orbivane-render tests: a scratch directory, short audio files
// made with libsndfile, the command run in-process, and the same audio
// rendered through our host library directly for comparison.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "render.h"
#include "scratch_dir.h"

namespace rendertest {

struct Audio {
  int channels = 0;
  int rate = 0;   // Hz
  int format = 0;  // libsndfile major | subtype
  std::vector<float> left, right;  // right is empty for mono
};

// A deterministic test signal: a different tone on each channel.
inline Audio tones(int channels, int rate, int frames) {
  Audio audio;
  audio.channels = channels;
  audio.rate = rate;
  for (int i = 0; i < frames; ++i) {
    audio.left.push_back(static_cast<float>(0.5 * std::sin(0.031 * i)));
    if (channels == 2) audio.right.push_back(static_cast<float>(0.4 * std::sin(0.017 * i + 1.0)));
  }
  return audio;
}

inline void writeAudio(const std::string& path, const Audio& audio, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
  SF_INFO info{};
  info.samplerate = audio.rate;
  info.channels = audio.channels;
  info.format = format;
  SNDFILE* sound = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
  std::vector<float> interleaved;
  for (size_t i = 0; i < audio.left.size(); ++i) {
    interleaved.push_back(audio.left[i]);
    if (audio.channels == 2) interleaved.push_back(audio.right[i]);
  }
  sf_writef_float(sound, interleaved.data(), static_cast<sf_count_t>(audio.left.size()));
  sf_close(sound);
}

inline Audio readAudio(const std::string& path) {
  Audio audio;
  SF_INFO info{};
  SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(sound, nullptr) << path << ": " << sf_strerror(nullptr);
  if (!sound) return audio;
  audio.channels = info.channels;
  audio.rate = info.samplerate;
  audio.format = info.format;
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(sound, interleaved.data(), info.frames);
  sf_close(sound);
  for (sf_count_t i = 0; i < info.frames; ++i) {
    audio.left.push_back(interleaved[static_cast<size_t>(i * info.channels)]);
    if (info.channels > 1) audio.right.push_back(interleaved[static_cast<size_t>(i * info.channels + 1)]);
  }
  return audio;
}

// `text` with each {dir} replaced by `dir`, for tables of paths in a scratch directory.
inline std::string expand(std::string text, const std::string& dir) {
  for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome runRender(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = render::run(args, out, err, false);
  return {status, out.str(), err.str()};
}

using ::ScratchDir;

// What the plug-in gives for `input` when driven directly through the host
// library in blocks of `block` frames; `configure` runs before processing.
class RenderTest : public PluginTest {
 protected:
  Audio direct(const Audio& input, int block, const std::function<void(vsthost::Plugin&)>& configure = {}) {
    auto p = createPlugin();
    p->dispatch(effOpen);
    p->setSampleRate(static_cast<float>(input.rate));
    p->setBlockSize(block);
    if (configure) configure(*p);
    p->dispatch(effMainsChanged, 0, 1);
    Audio output;
    output.channels = 2;
    output.rate = input.rate;
    const std::vector<float>& right = input.channels == 2 ? input.right : input.left;
    for (size_t start = 0; start < input.left.size(); start += static_cast<size_t>(block)) {
      const size_t n = std::min(static_cast<size_t>(block), input.left.size() - start);
      std::vector<float> inL(input.left.begin() + start, input.left.begin() + start + n);
      std::vector<float> inR(right.begin() + start, right.begin() + start + n);
      std::vector<float> outL(n), outR(n);
      float* in[2] = {inL.data(), inR.data()};
      float* out[2] = {outL.data(), outR.data()};
      p->processReplacing(in, out, static_cast<VstInt32>(n));
      output.left.insert(output.left.end(), outL.begin(), outL.end());
      output.right.insert(output.right.end(), outR.begin(), outR.end());
    }
    p->dispatch(effMainsChanged, 0, 0);
    return output;
  }
};

}  // namespace rendertest
