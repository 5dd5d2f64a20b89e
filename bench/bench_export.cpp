// Export speed and memory, beside peers doing the same encoding at the same settings.
//
// 1. The sample page rendered at 96 DPI with warm caches, set against the same run's JPEG encode
//    (quality 92) of one 300-DPI page raster.
// 2. A twelve-page project (the sample page repeated, with its photos) exported at each DPI in every
//    format, each run in a child process so that its peak memory is its own, beside the peer
//    encoding the same twelve page rasters at equal settings: PNG with `vips pngsave --compression 1
//    --filter sub` (our level and filter), JPEG with `vips jpegsave --Q 92`, CBZ with `--Q 90` (both
//    without chroma subsampling, as ours), PDF with `gzip -1` of the same RGB rows (our deflate
//    level). The peer's process start-up (the same command on a 2 x 2 image) is measured apart,
//    printed, and taken off its twelve calls. Ratios are ours over the peer's encoding time.
//
// Every step runs three times; figures are min / median.
// Usage: bench_export [output folder] [dpi ...]   (default: a folder under /tmp, 300 600)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "export/export_project.h"
#include "export/jpeg_encoder.h"
#include "export/output_file.h"
#include "model/sample_project.h"
#include "render/page_renderer.h"

namespace fs = std::filesystem;
using namespace vantrel;
using bench::Stats;

namespace {

constexpr int kPages = 12;
constexpr int kRendersPerStep = 5;  // one step of the render row is the mean of this many renders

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

const char* format_name(ExportFormat f) {
  switch (f) {
    case ExportFormat::Png: return "PNG";
    case ExportFormat::Jpeg: return "JPEG";
    case ExportFormat::Pdf: return "PDF";
    case ExportFormat::Cbz: return "CBZ";
  }
  return "?";
}

// The render row: warm render at 96 DPI against one JPEG encode of a 300-DPI raster, in-process.
void render_row(const FontSet& fonts) {
  const ComicPage page = build_sample_page();
  if (!render_page(page, 96, fonts, false).ok()) return;  // warms the photo cache and the faces
  const Stats render = bench::repeat([&] {
    const double t0 = bench::now_seconds();
    for (int i = 0; i < kRendersPerStep; ++i)
      if (!render_page(page, 96, fonts, false).ok()) return -1.0;
    return (bench::now_seconds() - t0) / kRendersPerStep;
  });
  auto raster = render_page(page, 300, fonts, false);
  if (!raster) return;
  const std::vector<std::uint8_t> rgb = pixmap_to_rgb(*raster);
  const auto w = static_cast<std::uint32_t>(raster->width()), h = static_cast<std::uint32_t>(raster->height());
  const Stats encode = bench::repeat([&] {
    const double t0 = bench::now_seconds();
    return encode_jpeg_rgb(rgb, w, h, kJpegPageQuality).ok() ? bench::now_seconds() - t0 : -1.0;
  });
  std::printf("Sample page render at 96 DPI, warm caches (ms, min / median): %s\n", bench::ms(render).c_str());
  std::printf("JPEG encode (q92) of one 300-DPI page raster, %ux%u (ms):        %s\n", w, h, bench::ms(encode).c_str());
  std::printf("ratio render / encode: %s\n\n", bench::ratio(render, encode).c_str());
}

struct PeerCost {
  Stats total;    // twelve calls, start-up included
  Stats startup;  // one call on a 2 x 2 image
  Stats net() const { return {total.min - kPages * startup.median, total.median - kPages * startup.median, total.ok}; }
};

// Twelve calls of the command, three times; and the same command's start-up alone.
PeerCost peer_cost(const std::vector<std::string>& page_call, const std::vector<std::string>& tiny_call,
                   const char* in_page = nullptr, const char* in_tiny = nullptr) {
  PeerCost cost;
  cost.startup = bench::repeat([&] { return bench::run_command(tiny_call, in_tiny).seconds; });
  cost.total = bench::repeat([&] {
    double sum = 0;
    for (int i = 0; i < kPages; ++i) {
      const bench::CommandRun run = bench::run_command(page_call, in_page);
      if (!run.ok) return -1.0;
      sum += run.seconds;
    }
    return sum;
  });
  return cost;
}

// Writes one page raster as the peers' inputs: vips images of RGBA and RGB, and raw RGB rows.
bool write_peer_inputs(std::uint32_t dpi, const fs::path& dir) {
  const bench::CommandRun made = bench::in_child([&] {
    auto fonts = load_font_set();
    if (!fonts) return false;
    auto pixmap = render_page(build_sample_page(), dpi, *fonts, false);
    if (!pixmap) return false;
    return write_whole_file(dir / "page.rgba", pixmap_to_rgba(*pixmap)).ok() &&
           write_whole_file(dir / "page.rgb", pixmap_to_rgb(*pixmap)).ok() &&
           write_whole_file(dir / "size.txt", [&] {
             const std::string s = std::to_string(pixmap->width()) + " " + std::to_string(pixmap->height());
             return std::vector<std::uint8_t>(s.begin(), s.end());
           }()).ok();
  });
  if (!made.ok) return false;
  std::FILE* f = std::fopen((dir / "size.txt").c_str(), "r");
  unsigned w = 0, h = 0;
  const bool read = f && std::fscanf(f, "%u %u", &w, &h) == 2;
  if (f) std::fclose(f);
  if (!read) return false;
  const std::string ws = std::to_string(w), hs = std::to_string(h);
  auto d = [&](const char* name) { return (dir / name).string(); };
  return bench::run_command({"vips", "rawload", d("page.rgba"), d("page4.v"), ws, hs, "4"}).ok &&
         bench::run_command({"vips", "rawload", d("page.rgb"), d("page3.v"), ws, hs, "3"}).ok &&
         bench::run_command({"vips", "black", d("tiny4.v"), "2", "2", "--bands", "4"}).ok &&
         bench::run_command({"vips", "black", d("tiny3.v"), "2", "2", "--bands", "3"}).ok &&
         write_whole_file(dir / "tiny.rgb", std::vector<std::uint8_t>(12, 0x80)).ok();
}

}  // namespace

// The child run: one export, its seconds on stdout (DPI 0: only the fonts and the project).
int export_child(const fs::path& out, std::uint32_t dpi, ExportFormat format) {
  auto fonts = load_font_set();
  if (!fonts) return 1;
  const ComicProject project = twelve_page_project();
  if (dpi == 0) return project.pages.size() == kPages ? 0 : 1;
  const double t0 = bench::now_seconds();
  auto outcome = export_project(project, ExportSettings{out, dpi, format}, *fonts, false);
  const double t = bench::now_seconds() - t0;
  if (!outcome) {
    std::fprintf(stderr, "export failed: %s\n", outcome.error().c_str());
    return 1;
  }
  std::printf("%.6f\n", t);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--export-child") {
    return export_child(argv[2], static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)),
                        static_cast<ExportFormat>(std::atoi(argv[4])));
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "vantrel-bench-export";
  std::vector<std::uint32_t> dpis;
  for (int i = 2; i < argc; ++i) dpis.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
  if (dpis.empty()) dpis = {300, 600};
  fs::create_directories(dir);
  const bool have_vips = bench::run_command({"vips", "--version"}).ok;
  const bool have_gzip = bench::run_command({"gzip", "--version"}).ok;
  std::printf("load average at start: %.1f on %u cores; every figure min / median of %d runs\n\n",
              bench::load_average(), std::thread::hardware_concurrency(), bench::kRuns);

  {
    auto fonts = load_font_set();
    if (fonts) render_row(*fonts);
  }

  std::printf("Export of %d pages (the sample page repeated, with its 4 photos), each run in its own process.\n",
              kPages);
  // What a child holds before its first page: fonts and project loaded, nothing exported.
  const bench::CommandRun baseline = bench::run_command({self, "--export-child", "-", "0", "0"});
  std::printf("Each run is a fresh process; its peak before any page (fonts, project, photo bytes): %.0f MB\n\n",
              baseline.peak_mb);
  std::printf("%4s %-5s %15s %8s | %-9s %15s %15s %15s | %13s\n", "DPI", "fmt", "ours s", "peak MB", "peer",
              "peer s (12x)", "start-up ms", "peer net s", "ours/peer");

  for (std::uint32_t dpi : dpis) {
    const fs::path peer_dir = dir / ("peer-" + std::to_string(dpi));
    fs::create_directories(peer_dir);
    const bool peer_inputs = have_vips && write_peer_inputs(dpi, peer_dir);
    auto p = [&](const char* name) { return (peer_dir / name).string(); };
    for (ExportFormat format : {ExportFormat::Png, ExportFormat::Jpeg, ExportFormat::Cbz, ExportFormat::Pdf}) {
      const fs::path out = dir / (std::to_string(dpi) + "dpi") /
                           (std::string("comic.") + std::string(export_format_extension(format)));
      fs::create_directories(out.parent_path());
      double peak = 0;
      const Stats ours = bench::repeat([&] {
        // A fresh process of this program (its peak is its own, nothing inherited from this one),
        // which times the export alone: the fonts and the project are loaded first.
        const fs::path seconds_file = dir / "child-seconds.txt";
        bench::CommandRun run =
            bench::run_command({self, "--export-child", out.string(), std::to_string(dpi),
                                std::to_string(static_cast<int>(format))},
                               nullptr, seconds_file.c_str());
        if (run.ok) {
          std::FILE* f = std::fopen(seconds_file.c_str(), "r");
          if (!f || std::fscanf(f, "%lf", &run.seconds) != 1) run.seconds = -1;
          if (f) std::fclose(f);
        }
        peak = std::max(peak, run.peak_mb);
        return run.seconds;
      });
      fs::remove_all(out.parent_path());

      PeerCost peer;
      const char* peer_name = "(none)";
      if (peer_inputs && format == ExportFormat::Png) {
        peer_name = "pngsave";
        peer = peer_cost({"vips", "pngsave", p("page4.v"), p("out.png"), "--compression", "1", "--filter", "sub"},
                         {"vips", "pngsave", p("tiny4.v"), p("tiny.png"), "--compression", "1", "--filter", "sub"});
      } else if (peer_inputs && (format == ExportFormat::Jpeg || format == ExportFormat::Cbz)) {
        const std::string q = format == ExportFormat::Jpeg ? "92" : "90";
        peer_name = format == ExportFormat::Jpeg ? "jpeg q92" : "jpeg q90";
        peer = peer_cost({"vips", "jpegsave", p("page3.v"), p("out.jpg"), "--Q", q, "--subsample-mode", "off"},
                         {"vips", "jpegsave", p("tiny3.v"), p("tiny.jpg"), "--Q", q, "--subsample-mode", "off"});
      } else if (peer_inputs && have_gzip && format == ExportFormat::Pdf) {
        peer_name = "gzip -1";
        const std::string page_rgb = p("page.rgb"), tiny_rgb = p("tiny.rgb");
        peer = peer_cost({"gzip", "-1", "-c"}, {"gzip", "-1", "-c"}, page_rgb.c_str(), tiny_rgb.c_str());
      }
      const Stats net = peer.net();
      std::printf("%4u %-5s %15s %8.0f | %-9s %15s %15s %15s | %13s\n", dpi, format_name(format),
                  bench::sec(ours).c_str(), peak, peer_name, bench::sec(peer.total).c_str(),
                  bench::ms(peer.startup).c_str(), bench::sec(net).c_str(), bench::ratio(ours, net).c_str());
      std::fflush(stdout);
    }
    fs::remove_all(peer_dir);
  }
  std::printf("\nload average at the end: %.1f\n", bench::load_average());
  return 0;
}
