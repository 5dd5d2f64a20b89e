// Exports a twelve-page project (the sample page repeated, with its photos) at 300 and 600 DPI in
// every format, each run in a child process so that its peak memory is its own, and sets the cost
// beside encoding the same page rasters alone with the vips command-line tool.
//
// Usage: bench_export [output folder] [dpi ...]   (default: a folder under /tmp, 300 600)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_project.h"
#include "export/output_file.h"
#include "model/sample_project.h"
#include "render/page_renderer.h"

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

constexpr int kPages = 12;

struct ChildRun {
  bool ok = false;
  double seconds = 0;
  double peak_mb = 0;
};

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ComicProject twelve_page_project() {
  ComicProject project = create_sample_project();
  const ComicPage page = project.pages.at(0);
  project.pages.clear();
  for (int i = 0; i < kPages; ++i) {
    ComicPage copy = page;  // photos shared, as copies of a project share them
    copy.id = Uuid::random_v4();
    copy.name = "Page " + std::to_string(i + 1);
    project.pages.push_back(std::move(copy));
  }
  return project;
}

// Runs `work` in a child process; the child reports its own wall time through a pipe and the
// parent takes the child's peak resident size from wait4.
template <class Work>
ChildRun in_child(Work work) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(stdout);  // the child must not print the parent's buffered text again
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const double t0 = now_seconds();
    const bool ok = work();
    double elapsed = ok ? now_seconds() - t0 : -1.0;
    if (::write(fds[1], &elapsed, sizeof elapsed) != sizeof elapsed) _exit(2);
    _exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  ChildRun run;
  double elapsed = -1;
  if (::read(fds[0], &elapsed, sizeof elapsed) != sizeof elapsed) elapsed = -1;
  ::close(fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && elapsed >= 0;
  run.seconds = elapsed;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// Runs a command; returns its wall time and peak resident size.
ChildRun run_command(const std::vector<std::string>& argv) {
  const double t0 = now_seconds();
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    ::execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  ChildRun run;
  run.seconds = now_seconds() - t0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

std::uint64_t bytes_on_disk(const std::vector<fs::path>& files) {
  std::uint64_t total = 0;
  for (const auto& f : files) {
    std::error_code ec;
    const auto size = fs::file_size(f, ec);
    if (!ec) total += size;
  }
  return total;
}

struct VipsCost {
  double png_seconds = 0, jpeg_seconds = 0;
  double png_peak_mb = 0, jpeg_peak_mb = 0;
  bool ok = false;
};

// Renders one page (all twelve are the same page) and times vips encoding it twelve times.
VipsCost vips_encoding_cost(const ComicProject& project, const FontSet& fonts, std::uint32_t dpi,
                            const fs::path& dir) {
  VipsCost cost;
  auto pixmap = render_page(project.pages[0], dpi, fonts, false, nullptr);
  if (!pixmap) return cost;
  const auto w = std::to_string(pixmap->width()), h = std::to_string(pixmap->height());
  {
    const auto rgba = pixmap_to_rgba(*pixmap);
    if (!write_whole_file(dir / "page.rgba", rgba)) return cost;
    const auto rgb = pixmap_to_rgb(*pixmap);
    if (!write_whole_file(dir / "page.rgb", rgb)) return cost;
  }
  // Raw to vips's own format once, untimed, so the timed runs only read and encode.
  if (!run_command({"vips", "rawload", (dir / "page.rgba").string(), (dir / "page4.v").string(), w, h, "4"}).ok ||
      !run_command({"vips", "rawload", (dir / "page.rgb").string(), (dir / "page3.v").string(), w, h, "3"}).ok) {
    return cost;
  }
  fs::remove(dir / "page.rgba");
  fs::remove(dir / "page.rgb");
  for (int i = 0; i < kPages; ++i) {
    auto png = run_command({"vips", "pngsave", (dir / "page4.v").string(), (dir / "vips.png").string()});
    auto jpeg = run_command({"vips", "jpegsave", (dir / "page3.v").string(), (dir / "vips.jpg").string(), "--Q", "92"});
    if (!png.ok || !jpeg.ok) return cost;
    cost.png_seconds += png.seconds;
    cost.jpeg_seconds += jpeg.seconds;
    cost.png_peak_mb = std::max(cost.png_peak_mb, png.peak_mb);
    cost.jpeg_peak_mb = std::max(cost.jpeg_peak_mb, jpeg.peak_mb);
  }
  fs::remove(dir / "page4.v");
  fs::remove(dir / "page3.v");
  fs::remove(dir / "vips.png");
  fs::remove(dir / "vips.jpg");
  cost.ok = true;
  return cost;
}

const char* format_name(ExportFormat f) {
  switch (f) {
    case ExportFormat::Png: return "PNG";
    case ExportFormat::Jpeg: return "JPEG";
    case ExportFormat::Pdf: return "PDF";
    case ExportFormat::Cbz: return "CBZ";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "vantrel-bench-export";
  std::vector<std::uint32_t> dpis;
  for (int i = 2; i < argc; ++i) dpis.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
  if (dpis.empty()) dpis = {300, 600};
  fs::create_directories(dir);
  const bool have_vips = run_command({"vips", "--version"}).ok;

  std::printf("Export of %d pages (the sample page repeated with its 4 photos), each run in its own process.\n",
              kPages);
  std::printf("vips: encoding the same page raster %d times with the vips CLI (one process per page).\n", kPages);
  std::printf("PNG and PDF are set beside 'vips pngsave'; JPEG and CBZ beside 'vips jpegsave --Q 92'.\n\n");
  // What every run holds before its first page: fonts, the project with its photo bytes.
  const ChildRun baseline = in_child([] {
    auto fonts = load_font_set();
    const ComicProject project = twelve_page_project();
    return fonts.ok() && project.pages.size() == kPages;
  });
  std::printf("Baseline of a run before any page (fonts, project, photo bytes): %.0f MB\n\n", baseline.peak_mb);
  std::printf("%4s %-5s %9s %9s %10s | %-9s %9s %9s | %7s\n", "DPI", "fmt", "time s", "peak MB", "output MB",
              "vips", "time s", "peak MB", "ratio");

  for (std::uint32_t dpi : dpis) {
    VipsCost vips;
    double raster_mb = 0;
    {
      // One page's pixel size, for the memory note.
      const ComicPage page = build_sample_page();
      const PagePixelSize px = page_pixel_size(page, static_cast<float>(dpi) / 72.0f);
      raster_mb = static_cast<double>(px.width) * px.height * 4 / (1024.0 * 1024.0);
    }
    if (have_vips) {
      // In a child as well, so this process stays small for the forks that follow.
      const fs::path vips_dir = dir / ("vips-" + std::to_string(dpi));
      fs::create_directories(vips_dir);
      int fds[2];
      if (::pipe(fds) == 0) {
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
          ::close(fds[0]);
          auto fonts = load_font_set();
          VipsCost c;
          if (fonts) c = vips_encoding_cost(twelve_page_project(), *fonts, dpi, vips_dir);
          if (::write(fds[1], &c, sizeof c) != sizeof c) _exit(2);
          _exit(0);
        }
        ::close(fds[1]);
        if (::read(fds[0], &vips, sizeof vips) != sizeof vips) vips = {};
        ::close(fds[0]);
        ::waitpid(pid, nullptr, 0);
      }
    }
    for (ExportFormat format : {ExportFormat::Png, ExportFormat::Jpeg, ExportFormat::Pdf, ExportFormat::Cbz}) {
      const fs::path out = dir / (std::to_string(dpi) + "dpi") / (std::string("comic.") +
                                                                  std::string(export_format_extension(format)));
      fs::create_directories(out.parent_path());
      std::vector<fs::path> files;
      for (int n = 1; n <= kPages; ++n) files.push_back(page_file_name(out, static_cast<std::uint64_t>(n)));
      files.push_back(out);
      const ChildRun run = in_child([&] {
        auto fonts = load_font_set();
        if (!fonts) return false;
        const ComicProject project = twelve_page_project();
        auto outcome = export_project(project, ExportSettings{out, dpi, format}, *fonts, false);
        if (!outcome) std::fprintf(stderr, "export failed: %s\n", outcome.error().c_str());
        return outcome.ok();
      });
      const double output_mb = static_cast<double>(bytes_on_disk(files)) / (1024.0 * 1024.0);
      const bool png_like = format == ExportFormat::Png || format == ExportFormat::Pdf;
      const double peer_s = png_like ? vips.png_seconds : vips.jpeg_seconds;
      const double peer_mb = png_like ? vips.png_peak_mb : vips.jpeg_peak_mb;
      if (!run.ok) {
        std::printf("%4u %-5s %9s\n", dpi, format_name(format), "FAILED");
        continue;
      }
      if (vips.ok) {
        std::printf("%4u %-5s %9.2f %9.0f %10.1f | %-9s %9.2f %9.0f | %7.2f\n", dpi, format_name(format), run.seconds,
                    run.peak_mb, output_mb, png_like ? "pngsave" : "jpegsave", peer_s, peer_mb, run.seconds / peer_s);
      } else {
        std::printf("%4u %-5s %9.2f %9.0f %10.1f | %-9s\n", dpi, format_name(format), run.seconds, run.peak_mb,
                    output_mb, "(no vips)");
      }
      if (format == ExportFormat::Pdf) {
        std::printf("     PDF peak above baseline: %.0f MB; compressed pictures %.0f MB + one page raster %.0f MB = %.0f MB\n",
                    run.peak_mb - baseline.peak_mb, output_mb, raster_mb, output_mb + raster_mb);
      }
      std::error_code ec;
      for (const auto& f : files) fs::remove(f, ec);
    }
  }
  return 0;
}
