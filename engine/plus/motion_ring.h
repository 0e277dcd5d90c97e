// Recent pan positions for a motion display, each with the three LFOs' shares
// of it: the audio thread pushes one point every so many frames, an editor
// reads the latest ones. One producer, any number of readers; no lock, no
// allocation.
#pragma once

#include <atomic>
#include <cstdint>

#include "parameter_index.h"

constexpr double kMotionRate = 200.0;  // points per second of audio

// One frame's pan as the display draws it.
struct MotionPoint {
  float position;       // the summed pan position, -1 left .. +1 right
  float lfo[kNumLfos];  // each LFO's term of the sum: amplitude x value, scaled as the sum is, before its clamp
};

class MotionRing {
 public:
  static constexpr uint32_t kCapacity = 1024;  // 5.12 s at kMotionRate

  // Audio thread only.
  void push(const MotionPoint& point) {
    const uint32_t n = written_.load(std::memory_order_relaxed);
    Slot& s = slots_[n % kSlots];
    s.position.store(point.position, std::memory_order_relaxed);
    for (int k = 0; k < kNumLfos; ++k) s.lfo[k].store(point.lfo[k], std::memory_order_relaxed);
    written_.store(n + 1, std::memory_order_release);
  }

  // Points pushed so far (wrapping); a reader that sees it unchanged has
  // nothing new to draw.
  uint32_t written() const { return written_.load(std::memory_order_acquire); }

  // Any thread: copies the points pushed since *cursor (a count of pushes;
  // 0 for whatever the ring still holds) into `out`, oldest first, at most
  // `capacity` of them (the newest, if more came), moves *cursor past them and
  // answers how many it copied. Slots the producer overwrote during the copy
  // are dropped from the front.
  int readSince(uint64_t* cursor, MotionPoint* out, int capacity) const {
    const uint32_t end = written();
    const uint32_t since = static_cast<uint32_t>(*cursor);
    uint32_t n = *cursor == 0 ? end : end - since;
    if (n > kCapacity) n = kCapacity;
    if (capacity < 0) capacity = 0;
    if (n > static_cast<uint32_t>(capacity)) n = static_cast<uint32_t>(capacity);
    *cursor += static_cast<uint32_t>(end - since);
    const uint32_t first = end - n;
    // Acquire loads rather than a fence (which ThreadSanitizer does not model):
    // the count read after them cannot be read before them.
    for (uint32_t i = 0; i < n; ++i) {
      const Slot& s = slots_[(first + i) % kSlots];
      out[i].position = s.position.load(std::memory_order_acquire);
      for (int k = 0; k < kNumLfos; ++k) out[i].lfo[k] = s.lfo[k].load(std::memory_order_acquire);
    }
    // Push first + i writes its slot again once the count reaches first + i + kSlots.
    const uint32_t overwritten = written_.load(std::memory_order_relaxed) - first;
    if (overwritten < kSlots) return static_cast<int>(n);
    const uint32_t lost = overwritten - kSlots + 1 < n ? overwritten - kSlots + 1 : n;
    for (uint32_t i = lost; i < n; ++i) out[i - lost] = out[i];
    return static_cast<int>(n - lost);
  }

 private:
  struct Slot {
    std::atomic<float> position{0.0f};
    std::atomic<float> lfo[kNumLfos] = {};
  };
  // More than a reader takes, so the slot being written is none of those it
  // reads unless the producer passed them, which the count read after the
  // copy shows: no point it keeps is half old and half new. A power of two,
  // so that the count's wrap keeps the order of the slots.
  static constexpr uint32_t kSlots = 2 * kCapacity;
  Slot slots_[kSlots];
  std::atomic<uint32_t> written_{0};
};
