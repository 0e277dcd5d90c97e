// An edition's LV2 plug-in: the DSP library's one descriptor, over the
// edition's instance and its LV2 ports.
//
// Threads: instantiate, activate, deactivate and cleanup on the host's main
// thread; connect_port and run on its audio thread (real-time: no
// allocation, lock or system call); state save and restore on the main
// thread, never during run.
#pragma once

#include <lv2/core/lv2.h>

#include "edition.h"
#include "lv2_ports.h"

// The plug-in's own state, which hosts save with a session or a "save
// preset", and which the bundle's presets carry: the current values as a
// preset file's bytes (preset_format.h) under this key, as an atom:Chunk.
constexpr const char* kStateProgramKey = "urn:harvelt:orbivane:state:program";

// What lv2_descriptor hands out: the host passes the descriptor back to
// instantiate, which finds the edition beside it.
struct Lv2DspEntry {
  LV2_Descriptor descriptor;  // first, so that its address is the entry's
  const contract::Edition* edition;
  const Lv2Edition* ports;
};

Lv2DspEntry lv2DspEntry(const contract::Edition& edition, const Lv2Edition& ports);
