// Running out of memory on purpose: while a FailingAllocations lives, chosen allocations of the
// calling thread throw std::bad_alloc (the test binaries replace the global operator new). Other
// threads are never touched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel::test {

class FailingAllocations {
 public:
  // Every allocation of at least `bytes` fails.
  static FailingAllocations of_at_least(std::size_t bytes) { return FailingAllocations(bytes, 0, kEvery); }
  // The first `allowed` allocations from now succeed, the next one fails, later ones succeed: a
  // large request that cannot be had while small ones still can.
  static FailingAllocations once_after(std::size_t allowed) { return FailingAllocations(0, allowed, 1); }

  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
  FailingAllocations(FailingAllocations&& other) noexcept;
  ~FailingAllocations();

  // Allocations made to fail so far.
  std::uint64_t failures() const;

 private:
  static constexpr std::uint64_t kEvery = ~std::uint64_t{0};
  FailingAllocations(std::size_t min_bytes, std::size_t allowed, std::uint64_t failing);
  bool owner_ = true;
};

// Runs `body` once for every allocation it makes, failing that one allocation each time, until a
// run makes no allocation fail. `reset` runs before each run and `check(failed)` after it, both
// with nothing armed. Returns the number of runs. For sweeping a whole operation through every
// point at which it can run out of memory.
template <class Reset, class Body, class Check>
std::size_t sweep_allocation_failures(Reset&& reset, Body&& body, Check&& check, std::size_t most_runs = 20000) {
  std::size_t runs = 0;
  for (std::size_t allowed = 0; runs < most_runs; ++allowed) {
    reset();
    bool failed = false;
    {
      FailingAllocations failing = FailingAllocations::once_after(allowed);
      body();
      failed = failing.failures() > 0;
    }
    ++runs;
    check(failed);
    if (!failed) break;
  }
  return runs;
}

}  // namespace vantrel::test
