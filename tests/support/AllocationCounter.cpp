/*
 * Every plain new here gets its memory from malloc through Counted, which adds to a process-wide
 * count while the flag is on, and every plain delete hands it to free.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace tz::test {

std::atomic<bool>& AllocationCounting() {
  // A function-local static, so an allocation made during another file's static initialisation can
  // already use it.
  static std::atomic<bool> on{false};
  return on;
}

std::atomic<long>& AllocationCount() {
  static std::atomic<long> count{0};
  return count;
}

}  // namespace tz::test

namespace {
void* Counted(std::size_t n) noexcept {
  // Threads share the flag and count, so allocations by other threads are counted too.
  if (tz::test::AllocationCounting().load(std::memory_order_relaxed))
    tz::test::AllocationCount().fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the throwing forms would take for failure; a zero-size
  // request therefore asks for 1 byte.
  return std::malloc(n ? n : 1);
}
}  // namespace

// The aligned forms stay the runtime's own, in pairs of their own.
void* operator new(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
// Failure reaches the caller as null, though the attempt is still counted.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
