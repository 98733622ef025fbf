#pragma once
// Counts the allocations of a stretch of code through the global allocation functions, which
// this header replaces: include it in exactly one source file of a test program. Every form
// that pairs with the deletes below is replaced, so the sanitizers see matching pairs
// (std::stable_sort, for one, takes its buffer with the nothrow form). Safe from any thread.
//
//   testsupport::count_allocations(true);
//   ...
//   EXPECT_EQ(testsupport::count_allocations(false), 0);
//
// GCC cannot see that the replaced new and delete pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cstdlib>
#include <new>

namespace testsupport {

namespace counted_allocations_detail {
inline std::atomic<bool> counting{false};
inline std::atomic<int> count{0};
inline void* allocate(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
}  // namespace counted_allocations_detail

// With true, starts counting from 0; with false, stops. Returns the allocations counted so far.
inline int count_allocations(bool on) {
  namespace d = counted_allocations_detail;
  if (on) d::count = 0;
  d::counting = on;
  return d::count.load();
}

}  // namespace testsupport

void* operator new(std::size_t n) {
  if (void* p = testsupport::counted_allocations_detail::allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = testsupport::counted_allocations_detail::allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return testsupport::counted_allocations_detail::allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return testsupport::counted_allocations_detail::allocate(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
