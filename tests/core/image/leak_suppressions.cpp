// The core tests decode SVGs through librsvg: its system libraries' leaks are
// suppressed as in the fuzz targets.
#include "../../../fuzz/lsan_suppressions.h"
