// Memory in pages of its own, outside the heap that a host's own blocks
// share (Linux; elsewhere, and under AddressSanitizer, which guards heap
// blocks only, the heap). For an instance's few kilobytes: a host with a
// race in freeing its own blocks (Ardour 7.3 closing after an export, README
// Hosts) aborts far more often with them among its blocks.
#pragma once

#include <cstddef>
#include <new>

// Throws std::bad_alloc when no memory is left.
void* allocateOwnPages(std::size_t size);
// Takes what allocateOwnPages(size) gave, with the same size.
void freeOwnPages(void* p, std::size_t size) noexcept;

// A base for classes whose objects `new` makes in pages of their own.
struct InOwnPages {
  static void* operator new(std::size_t size) { return allocateOwnPages(size); }
  static void operator delete(void* p, std::size_t size) noexcept { freeOwnPages(p, size); }
};
