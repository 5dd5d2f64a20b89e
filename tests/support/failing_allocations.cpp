// The test binaries' global operator new: malloc, unless this thread has armed a failure.
#include "support/failing_allocations.h"

#include <cstdlib>
#include <new>

namespace vantrel::test {
namespace {

// Settings and counters of one armed failure; the defaults leave allocation alone.
struct Armed {
  bool on = false;
  std::size_t min_bytes = 0;
  std::size_t allowed = 0;
  std::uint64_t failing = 0;  // failures still to make
  std::uint64_t failures = 0;
};
// One per thread, so arming here leaves other threads alone. Its constant initial value means that
// operator new can read it without allocating.
thread_local Armed g_armed;

// Requests below min_bytes neither fail nor use up the allowance. With allowed 2 and failing 1,
// the first two requests pass, the third fails and later ones pass because failing has reached 0.
bool should_fail(std::size_t n) noexcept {
  Armed& a = g_armed;
  if (!a.on || n < a.min_bytes || a.failing == 0) return false;
  if (a.allowed > 0) {
    --a.allowed;
    return false;
  }
  --a.failing;
  ++a.failures;
  return true;
}

}  // namespace

// Replaces the thread's whole state, so the failure count starts again at 0.
FailingAllocations::FailingAllocations(std::size_t min_bytes, std::size_t allowed, std::uint64_t failing) {
  g_armed = Armed{true, min_bytes, allowed, failing, 0};
}
// The moved-from object gives up ownership, or its destructor would disarm the new one.
FailingAllocations::FailingAllocations(FailingAllocations&& other) noexcept { other.owner_ = false; }
FailingAllocations::~FailingAllocations() {
  if (owner_) g_armed.on = false;
}
std::uint64_t FailingAllocations::failures() const { return g_armed.failures; }

}  // namespace vantrel::test

namespace {

void* allocate(std::size_t n) {
  if (vantrel::test::should_fail(n)) throw std::bad_alloc();
  // malloc(0) may return null, which would look like running out of memory, so one byte is
  // requested instead.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* allocate_aligned(std::size_t n, std::align_val_t align) {
  if (vantrel::test::should_fail(n)) throw std::bad_alloc();
  const auto a = static_cast<std::size_t>(align);
  void* p = nullptr;
  // posix_memalign rejects alignments below the size of a pointer, so smaller ones are raised. Its
  // memory is released with free, which lets every operator delete below do the same.
  if (::posix_memalign(&p, a < sizeof(void*) ? sizeof(void*) : a, n ? n : 1) == 0) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
// Being noexcept, it must turn the exception into null here.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate_aligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate_aligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
