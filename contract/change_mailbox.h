// The editors' mailbox of an instance: which parameters were set since an
// editor last looked, one bit each, lock-free from any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace contract {

class ChangeMailbox {
 public:
  static constexpr int32_t kCapacity = 32;

  void post(int32_t index) {
    if (static_cast<uint32_t>(index) < kCapacity) bits_.fetch_or(1u << index, std::memory_order_relaxed);
  }
  // True once for each index posted since the last take of it.
  bool take(int32_t index) {
    if (static_cast<uint32_t>(index) >= kCapacity) return false;
    const uint32_t bit = 1u << index;
    if (!(bits_.load(std::memory_order_relaxed) & bit)) return false;
    return (bits_.fetch_and(~bit, std::memory_order_relaxed) & bit) != 0;
  }

 private:
  std::atomic<uint32_t> bits_{0};
};

}  // namespace contract
