// A host session driven by fuzz bytes, through a module's entry point.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst2/aeffect.h"

typedef AEffect*(VSTCALLBACK* EntryPoint)(audioMasterCallback);

// Creates an instance, drives it as the bytes say and closes it. False when
// an answer broke the interface; crashes, overruns and leaks are left to the
// sanitizers. Only an editor that draws offscreen may be opened: there is no
// real parent window to give it, so otherwise an open becomes an idle call.
// No value text may be longer than `longestDisplay` characters.
bool runSession(EntryPoint entry, const uint8_t* data, size_t size, bool mayOpenEditor, size_t longestDisplay = 11);
