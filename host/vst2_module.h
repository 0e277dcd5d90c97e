// What a VST 2 module is made of: the entry point here, the effect from the
// plug-in library linked with it, and the process-wide flag shared by every
// effect instance in the module.
#pragma once

#include "vst2/audioeffect.h"

// Set when an editor could not be created; never cleared.
extern bool outOfMemory;

// The host's entry point, exported as `main`. A host calls it once per effect instance.
extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

// Supplied by the plug-in library the module is linked with: one new effect,
// made with the throwing new (the entry point turns a failure into null).
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
