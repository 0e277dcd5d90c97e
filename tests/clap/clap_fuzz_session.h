// A CLAP host session driven by fuzz bytes, through a module's entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap_host.h"

// Makes an instance of either edition, drives it as the bytes say (buffers
// valid for each call, as hosts pass them), checks that it still answers
// sanely and that its state restores in a fresh instance. False when an
// answer broke the interface; crashes and overruns are left to the
// sanitizers. The editor is made only where it draws offscreen.
bool runClapSession(const claphost::Module& module, const uint8_t* data, size_t size, bool mayOpenEditor);
