// The editor's interactive costs on the interface thread, each figure beside the same work on the
// sample page. Sections: typing into a long lettering (editor_typing.h).
//
// Usage: bench_editor
#include "bench/editor_typing.h"

int main() {
  bench::typing::print_typing_section();
  return 0;
}
