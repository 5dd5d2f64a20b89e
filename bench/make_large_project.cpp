// Writes one of the benchmarks' generated projects to a file, for measuring the real program on it
// (start-up, end-to-end runs): "comic" is pages of four 12-megapixel photos each, "samples" is
// copies of the sample page.
//
// Usage: make_large_project comic|samples OUT [pages]   (default 50 comic pages, 200 sample pages)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "large_projects.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_large_project comic|samples OUT [pages]\n");
    return 2;
  }
  const std::string kind = argv[1];
  const long pages = argc > 3 ? std::atol(argv[3]) : (kind == "comic" ? 50 : 200);
  if (pages < 1 || pages > 10000 || (kind != "comic" && kind != "samples")) {
    std::fprintf(stderr, "unknown kind or page count\n");
    return 2;
  }
  const vantrel::ComicProject project = kind == "comic" ? bench::photo_comic_project(static_cast<std::size_t>(pages))
                                                        : bench::sample_pages_project(static_cast<std::size_t>(pages));
  const vantrel::Status saved = vantrel::save_project(project, argv[2]);
  if (!saved.ok()) {
    std::fprintf(stderr, "%s\n", saved.error().c_str());
    return 1;
  }
  return 0;
}
