// The editor on large projects beside the sample page, section by section (application code:
// the commands and jobs the program runs, with a platform that runs jobs at once).
//
// Usage: bench_editor   (generated projects are kept in $VANTREL_BENCH_DATA or ./bench-data)
#include "bench/editor_saving.h"

int main() {
  bench::editor_saving_section();
  return 0;
}
