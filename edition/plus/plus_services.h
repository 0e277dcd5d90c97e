// What the Plus editor needs of its instance beyond the editor link, where the
// instance is in the editor's process: the pan positions and LFO terms the
// audio thread publishes, the editor's size (kept in the bank chunk), the
// user's preset files and the meters. The Plus instance implements it.
#pragma once

#include <cstdint>

struct MotionPoint;  // motion_ring.h

class PlusServices {
 public:
  // UI thread. Copies the points (the pan position, -1 hard left .. +1 hard
  // right, and each LFO's term of it) published since *cursor into `out`,
  // oldest first, at most `capacity` of them (the newest, if more came), and
  // moves *cursor past them. Returns how many it copied. A cursor of 0 starts
  // from whatever the effect still holds. Never blocks the audio thread.
  virtual int readMotion(uint64_t* cursor, MotionPoint* out, int capacity) = 0;
  // Points published per second of audio (the decimated rate, Hz).
  virtual double motionRate() = 0;

  // Any thread: the editor's size in percent (100, 150 or 200).
  virtual int editorScale() = 0;
  // UI thread: the user chose another size; the effect stores it for the chunk.
  virtual void setEditorScale(int percent) = 0;

  enum class PresetSave { kSaved, kExists, kRefused };
  // UI thread: the user's presets, for an effect that keeps preset files
  // (none by default). The editor lists them after the programs, each time
  // the menu opens (userPresetCount reads the folder again), applies a
  // loaded one's kNumPlusParams values as its own edits, and saves the
  // current values under a name the user types. A refusal puts one line for
  // the preset bar into `message` (of `size` bytes) and changes nothing.
  virtual int userPresetCount() { return 0; }
  virtual bool userPresetName(int /*preset*/, char* /*name*/, int /*size*/) { return false; }
  virtual bool loadUserPreset(int /*preset*/, float* /*values*/, char* /*message*/, int /*size*/) { return false; }
  virtual bool canSaveUserPreset() { return false; }
  // An existing preset of that name is replaced only with `replace`; without, kExists.
  virtual PresetSave saveUserPreset(const char* /*name*/, const float* /*values*/, bool /*replace*/,
                                    char* /*message*/, int /*size*/) {
    return PresetSave::kRefused;
  }

  // The mono check and the correlation meter, where the effect's audio is at
  // hand (not in a UI apart from its DSP). UI thread; never blocks audio.
  virtual bool hasMeters() { return false; }
  // -1 .. +1: the output's correlation over the last 300 ms (0 in silence).
  virtual float correlation() { return 0.0f; }
  // While on, the output is the mono sum (L + R) / 2 on both channels.
  virtual bool monoCheck() { return false; }
  virtual void setMonoCheck(bool) {}
  // While an editor shows the meter: the audio thread measures only then.
  virtual void setMetering(bool) {}

 protected:
  ~PlusServices() = default;
};
