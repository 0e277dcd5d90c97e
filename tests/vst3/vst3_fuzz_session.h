// A VST3 host session driven by fuzz bytes, through a module's factory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst3/vst3_interface.h"

// Makes an instance as Ardour does, drives every interface as the bytes say
// (with buffers valid for each call as hosts pass them), checks that it still
// answers sanely and that its state restores in a fresh instance, and ends
// both. False when an answer broke the interface; crashes, overruns and leaks
// are left to the sanitizers. Views are attached only when the editor draws
// offscreen: there is no real parent window to give it.
bool runVst3Session(v3::IPluginFactory* factory, const uint8_t* data, size_t size, bool mayAttachView);
