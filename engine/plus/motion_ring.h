// Recent pan positions for a motion display: the audio thread pushes one
// position every so many frames, an editor reads the latest ones. One producer,
// any number of readers; no lock, no allocation.
#pragma once

#include <atomic>
#include <cstdint>

constexpr double kMotionRate = 200.0;  // positions per second of audio

class MotionRing {
 public:
  static constexpr uint32_t kCapacity = 1024;  // 5.12 s at kMotionRate

  // Audio thread only.
  void push(float position) {
    const uint32_t n = written_.load(std::memory_order_relaxed);
    slots_[n % kCapacity].store(position, std::memory_order_relaxed);
    written_.store(n + 1, std::memory_order_release);
  }

  // Positions pushed so far (wrapping); a reader that sees it unchanged has
  // nothing new to draw.
  uint32_t written() const { return written_.load(std::memory_order_acquire); }

  // Any thread: copies the positions pushed since *cursor (a count of pushes;
  // 0 for whatever the ring still holds) into `out`, oldest first, at most
  // `capacity` of them (the newest, if more came), moves *cursor past them and
  // answers how many it copied. Slots the producer overwrote during the copy
  // are dropped from the front.
  int readSince(uint64_t* cursor, float* out, int capacity) const {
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
    for (uint32_t i = 0; i < n; ++i) out[i] = slots_[(first + i) % kCapacity].load(std::memory_order_acquire);
    const uint32_t overwritten = written_.load(std::memory_order_relaxed) - first;
    if (overwritten <= kCapacity) return static_cast<int>(n);
    const uint32_t lost = overwritten - kCapacity < n ? overwritten - kCapacity : n;
    for (uint32_t i = lost; i < n; ++i) out[i - lost] = out[i];
    return static_cast<int>(n - lost);
  }

 private:
  std::atomic<float> slots_[kCapacity] = {};
  std::atomic<uint32_t> written_{0};
};
