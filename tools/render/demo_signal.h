// The built-in demo: 8 seconds of stereo at 44.1 kHz, made in code, the same
// on both channels so that every move of the panner can be heard.
#pragma once

#include <memory>

#include "audio_file.h"

namespace render {

constexpr int kDemoSampleRate = 44100;  // Hz
constexpr int kDemoSeconds = 8;

std::unique_ptr<AudioSource> demoSignal();

}  // namespace render
