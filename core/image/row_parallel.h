// Splitting a per-row image pass over threads. Each row is computed by exactly the
// same code whatever the split, so results are identical to a single-threaded pass.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel {

// Below this many pixels a pass runs on the calling thread: starting threads would cost more.
inline constexpr std::uint64_t kParallelMinPixels = 256 * 1024;
// Our own cap, so one pass does not take over a large machine.
inline constexpr unsigned kMaxPassThreads = 16;

// Calls fn(first_row, end_row) for consecutive bands covering 0..rows.
// `pixels_per_row` decides whether threads pay off.
template <class Fn>
void for_each_row_band(std::uint32_t rows, std::uint64_t pixels_per_row, Fn&& fn) {
  unsigned threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), kMaxPassThreads);
  const std::uint64_t total = static_cast<std::uint64_t>(rows) * pixels_per_row;
  if (total < kParallelMinPixels || rows < 2) threads = 1;
  threads = std::min<unsigned>(threads, rows == 0 ? 1u : rows);
  if (threads <= 1) {
    fn(std::uint32_t{0}, rows);
    return;
  }
  const std::uint32_t band = (rows + threads - 1) / threads;
  std::vector<std::thread> pool;
  pool.reserve(threads);
  std::uint32_t next = band;  // the calling thread takes the first band
  bool short_of_threads = false;
  try {
    for (; next < rows; next += band) {
      const std::uint32_t end = std::min(rows, next + band);
      pool.emplace_back([&fn, next, end] { fn(next, end); });
    }
  } catch (const std::system_error&) {
    short_of_threads = true;
  } catch (const std::bad_alloc&) {
    short_of_threads = true;  // a thread's own state could not be had
  }
  // No more threads: the caller computes the bands that did not start.
  if (short_of_threads)
    for (std::uint32_t y = next; y < rows; y += band) fn(y, std::min(rows, y + band));
  fn(std::uint32_t{0}, std::min(rows, band));
  for (auto& t : pool) t.join();
}

}  // namespace vantrel
