// Working on an export's pages with several threads while their results are used in page order.
#pragma once

#include <cstddef>

#include "util/in_order_work.h"
#include "util/result.h"

namespace vantrel {

// Calls make(k) for k = 0 .. count-1 on up to `workers` threads, at most `window` pages ahead of the
// last page handed on (so at most `window` results are held at once), and hands each result to
// take(k, result) on the calling thread, strictly in page order. The first failed take ends the run:
// no later page is handed on and no page not yet begun is begun; workers finish the page in hand and
// are joined before this returns. `make` must not throw. With one worker, or when no thread can be
// started, the calling thread makes every page itself, page after page.
template <class T, class Make, class Take>
Status run_in_page_order(std::size_t count, unsigned workers, std::size_t window, Make&& make, Take&& take) {
  InOrderWork<T> work(count, workers, window, make);
  Status status;
  for (std::size_t k = 0; k < count && status; ++k) status = take(k, work.take(k));
  return status;
}

}  // namespace vantrel
