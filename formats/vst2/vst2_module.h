// What a VST 2 module is made of: the entry point here and the effect of the
// module's edition (effects.h).
#pragma once

#include "vst2/aeffect.h"

class EditionEffect;

// The host's entry point, exported as `main`. A host calls it once per effect instance.
extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

// Supplied by the module's edition source: one new effect, made with the
// throwing new (the entry point turns a failure into null).
EditionEffect* createEffectInstance(audioMasterCallback audioMaster);
