// A counting global allocator for the unit tests' no-allocation checks. The test binary
// replaces every plain form of operator new and delete (AllocationCounter.cpp) with malloc
// and free, so that each pair meets the same allocator (sanitizer builds check that); an
// allocation adds one to AllocationCount() while AllocationCounting() is set.
#pragma once
#include <atomic>

namespace tz::test {

std::atomic<bool>& AllocationCounting();
std::atomic<long>& AllocationCount();

// Allocations made by `f`.
template <class F>
long CountAllocations(F&& f) {
  long before = AllocationCount().load();
  AllocationCounting() = true;
  f();
  AllocationCounting() = false;
  return AllocationCount().load() - before;
}

}  // namespace tz::test
