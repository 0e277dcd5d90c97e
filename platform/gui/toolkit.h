// The whole toolkit as an editor uses it.
#pragma once

#include "gui/bitmap.h"
#include "gui/controls.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/geometry.h"
