// The toolkit editor of a VST 2 effect made in this process, null without one.
#pragma once

#include "gui_editor.h"
#include "vst2/editor_bridge.h"

inline AEffGUIEditor* guiEditorOf(const AEffect* effect) {
  auto* bridge = static_cast<EditorBridge*>(static_cast<AudioEffect*>(effect->object)->getEditor());
  return bridge ? static_cast<AEffGUIEditor*>(bridge->getEditor()) : nullptr;
}
