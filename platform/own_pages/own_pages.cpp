#include "own_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORBIVANE_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBIVANE_HEAP_ONLY 1
#endif
#endif
#if !defined(__linux__)
#define ORBIVANE_HEAP_ONLY 1
#endif

#ifndef ORBIVANE_HEAP_ONLY
#include <sys/mman.h>

void* allocateOwnPages(std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void freeOwnPages(void* p, std::size_t size) noexcept {
  if (p) munmap(p, size);
}
#else
void* allocateOwnPages(std::size_t size) { return ::operator new(size); }

void freeOwnPages(void* p, std::size_t) noexcept { ::operator delete(p); }
#endif
