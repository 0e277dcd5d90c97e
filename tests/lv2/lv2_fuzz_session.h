// An LV2 host session driven by fuzz bytes, through a plug-in's descriptor.
#pragma once

#include <lv2/core/lv2.h>

#include <cstddef>
#include <cstdint>

// Instantiates at a rate the bytes choose, then sets control ports to any
// float, connects and disconnects ports, runs any length from 0 to 8192
// frames in place or not, and activates and deactivates, as the bytes say.
// False when an answer broke the interface: a usable rate refused or an
// unusable one taken, or no finite sound once the controls are sane again.
// Crashes, overruns and leaks are left to the sanitizers.
// The edition gives the ports: its controls, then the audio.
struct Lv2Edition;
bool runLv2Session(const LV2_Descriptor* descriptor, const Lv2Edition& edition, const uint8_t* data, size_t size);
