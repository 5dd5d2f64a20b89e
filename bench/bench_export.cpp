// Export speed and memory, beside peers doing the same encoding at the same settings.
//
// 1. The sample page rendered at 96 DPI with warm caches, set against the same run's JPEG encode
//    (quality 92) of one 300-DPI page raster.
// 2. Projects exported at each DPI in every format, each run in a fresh child process of this
//    program that loads the project, times the export alone and reports its own peak memory (VmHWM)
//    and the photo decodes it made:
//      shared12  the sample page 12 times, the copies sharing its 4 photos (as duplicated pages do);
//      own12     the sample page 12 times, each copy with photos of its own (48 photos);
//      comic12   12 comic pages, each with four 12-megapixel photos of its own (48 photos);
//      comic50   50 such pages (200 photos, about 600 MiB of JPEG);
//      shared50  the sample page 50 times, sharing its photos.
//    The comic projects are generated once into the data folder ($VANTREL_BENCH_DATA, else a folder
//    beside the output) and opened from there; nothing generated is kept in the source tree.
//    Beside each: the peer encoding the project's first page raster once per page at equal settings:
//    PNG with `vips pngsave --compression 1 --filter sub` (our level and filter), JPEG with
//    `vips jpegsave --Q 92`, CBZ with `--Q 90` (both without chroma subsampling, as ours), PDF with
//    `gzip -1` of the same RGB rows (our deflate level). The peer runs one call after another, and
//    all calls at once (one per core at most, as a batch job on every core); its start-up (the same
//    command on a 2 x 2 image, alone and as many at once) is measured apart, printed, and taken off.
//    Ratios are ours over the peer's net time.
//
// Every step runs three times; figures are min / median.
// Usage: bench_export [output folder] [dpi ...] [project ...]
//        (default: a folder under /tmp, 300 600, every project)
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/bench_support.h"
#include "bench/large_projects.h"
#include "export/export_project.h"
#include "export/jpeg_encoder.h"
#include "export/output_file.h"
#include "image/image_decode.h"
#include "model/sample_project.h"
#include "project/project_file.h"
#include "render/page_renderer.h"

namespace fs = std::filesystem;
using namespace vantrel;
using bench::Stats;

namespace {

constexpr int kRendersPerStep = 5;  // one step of the render row is the mean of this many renders

struct BenchProject {
  const char* name;
  const char* what;
  const char* kind;  // the page its peers encode: "sample" or "comic"
  std::size_t pages;
};

constexpr BenchProject kProjects[] = {
    {"shared12", "the sample page 12 times, sharing its 4 photos", "sample", 12},
    {"own12", "the sample page 12 times, each with 4 photos of its own", "sample", 12},
    {"comic12", "12 comic pages, each with four 12-megapixel photos of its own", "comic", 12},
    {"comic50", "50 comic pages, each with four 12-megapixel photos of its own", "comic", 50},
    {"shared50", "the sample page 50 times, sharing its 4 photos", "sample", 50},
};

const BenchProject* find_project(const std::string& name) {
  for (const BenchProject& p : kProjects)
    if (name == p.name) return &p;
  return nullptr;
}

// The sample page `pages` times; the copies share its photos' bytes, or each has its own.
ComicProject sample_pages(std::size_t pages, bool own_photos) {
  ComicProject project = create_sample_project();
  const ComicPage page = project.pages.at(0);
  project.pages.clear();
  for (std::size_t i = 0; i < pages; ++i) {
    ComicPage copy = own_photos ? build_sample_page() : page;  // a fresh page decodes its photos' bytes anew
    copy.id = Uuid::random_v4();
    copy.name = "Page " + std::to_string(i + 1);
    project.pages.push_back(std::move(copy));
  }
  return project;
}

Result<ComicProject> load_project(const BenchProject& p) {
  const std::string name = p.name;
  if (name.rfind("shared", 0) == 0) return sample_pages(p.pages, false);
  if (name.rfind("own", 0) == 0) return sample_pages(p.pages, true);
  const fs::path file = bench::cached_project_file(name + ".vantrel", [&] { return bench::photo_comic_project(p.pages); });
  auto opened = open_project(file);
  if (!opened) return make_error(opened.error());
  return std::move(opened->project);
}

std::size_t photo_count(const ComicProject& project) {
  std::vector<const void*> seen;
  for (const ComicPage& page : project.pages)
    for (const ComicElement& e : page.elements)
      if (e.imageData && !e.imageData->empty()) seen.push_back(e.imageData->identity());
  std::sort(seen.begin(), seen.end());
  return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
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

// A peer's cost for `calls` pages: one call after another, and all at once (one per core at most),
// each beside its start-up measured the same way.
struct PeerCost {
  Stats serial, serial_startup;  // one after another; one tiny call
  Stats together, together_startup;  // all at once; as many tiny calls at once
  int calls = 0;
  Stats serial_net() const { return serial.minus(calls * serial_startup.median); }
  Stats together_net() const { return together.minus(together_startup.median); }
};

// `page_call(i)` and `tiny_call(i)` are the commands of call i (each call that writes a file
// writes one of its own, so that calls running at once do not share it).
template <class PageCall, class TinyCall>
PeerCost peer_cost(int calls, PageCall&& page_call, TinyCall&& tiny_call, const char* in_page = nullptr,
                   const char* in_tiny = nullptr) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  PeerCost cost;
  cost.calls = calls;
  cost.serial_startup = bench::repeat([&] { return bench::run_command(tiny_call(0), in_tiny).seconds; });
  cost.serial = bench::repeat([&] {
    double sum = 0;
    for (int i = 0; i < calls; ++i) {
      const bench::CommandRun run = bench::run_command(page_call(0), in_page);
      if (!run.ok) return -1.0;
      sum += run.seconds;
    }
    return sum;
  });
  std::vector<std::vector<std::string>> tiny_batch, page_batch;
  for (int i = 0; i < calls; ++i) {
    tiny_batch.push_back(tiny_call(i));
    page_batch.push_back(page_call(i));
  }
  cost.together_startup = bench::repeat([&] { return bench::run_commands_together(tiny_batch, cores, in_tiny).seconds; });
  cost.together = bench::repeat([&] { return bench::run_commands_together(page_batch, cores, in_page).seconds; });
  return cost;
}

// Writes the project's first page raster as the peers' inputs: vips images of RGBA and RGB, and raw RGB rows.
bool write_peer_inputs(const BenchProject& project, std::uint32_t dpi, const fs::path& dir) {
  const bench::CommandRun made = bench::in_child([&] {
    auto fonts = load_font_set();
    auto loaded = load_project(project);
    if (!fonts || !loaded || loaded->pages.empty()) return false;
    auto pixmap = render_page(loaded->pages.front(), dpi, *fonts, false);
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

// What one child run reports: its export's seconds, the decodes it made and its own peak memory.
struct ChildReport {
  double seconds = -1;
  unsigned long long decodes = 0;
  double peak_mib = 0;
};

ChildReport run_child(const std::string& self, const fs::path& out, std::uint32_t dpi, ExportFormat format,
                      const BenchProject& project, const fs::path& dir) {
  const fs::path report_file = dir / "child-report.txt";
  const bench::CommandRun run =
      bench::run_command({self, "--export-child", out.string(), std::to_string(dpi),
                          std::to_string(static_cast<int>(format)), project.name},
                         nullptr, report_file.c_str());
  ChildReport report;
  if (!run.ok) return report;
  std::FILE* f = std::fopen(report_file.c_str(), "r");
  if (!f || std::fscanf(f, "%lf %llu %lf", &report.seconds, &report.decodes, &report.peak_mib) != 3) report.seconds = -1;
  if (f) std::fclose(f);
  return report;
}

}  // namespace

// The child run: one export, then "seconds decodes peak-MiB" on stdout (DPI 0: the project loaded
// only, and the number of its photos in place of the decodes).
int export_child(const fs::path& out, std::uint32_t dpi, ExportFormat format, const std::string& project_name) {
  const BenchProject* which = find_project(project_name);
  if (!which) return 1;
  auto fonts = load_font_set();
  if (!fonts) return 1;
  auto project = load_project(*which);
  if (!project) {
    std::fprintf(stderr, "%s\n", project.error().c_str());
    return 1;
  }
  const std::uint64_t decodes_before = image_decode_counts().total();
  double t = 0;
  if (dpi > 0) {
    const double t0 = bench::now_seconds();
    auto outcome = export_project(*project, ExportSettings{out, dpi, format}, *fonts, false);
    t = bench::now_seconds() - t0;
    if (!outcome) {
      std::fprintf(stderr, "export failed: %s\n", outcome.error().c_str());
      return 1;
    }
  }
  const std::uint64_t counted = dpi > 0 ? image_decode_counts().total() - decodes_before : photo_count(*project);
  std::printf("%.6f %llu %.1f\n", t, static_cast<unsigned long long>(counted), bench::own_peak_mib());
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--export-child") {
    return export_child(argv[2], static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)),
                        static_cast<ExportFormat>(std::atoi(argv[4])), argv[5]);
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "vantrel-bench-export";
  std::vector<std::uint32_t> dpis;
  std::vector<const BenchProject*> projects;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (const BenchProject* p = find_project(arg)) projects.push_back(p);
    else if (!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))) dpis.push_back(static_cast<std::uint32_t>(std::strtoul(arg.c_str(), nullptr, 10)));
    else {
      std::fprintf(stderr, "unknown argument %s (projects: shared12 own12 comic12 comic50 shared50)\n", arg.c_str());
      return 2;
    }
  }
  if (dpis.empty()) dpis = {300, 600};
  if (projects.empty())
    for (const BenchProject& p : kProjects) projects.push_back(&p);
  fs::create_directories(dir);
  const char* data_env = std::getenv("VANTREL_BENCH_DATA");
  if (!data_env || !*data_env) ::setenv("VANTREL_BENCH_DATA", (dir / "data").c_str(), 1);  // the children find it too
  const bool have_vips = bench::run_command({"vips", "--version"}).ok;
  const bool have_gzip = bench::run_command({"gzip", "--version"}).ok;
  std::printf("load average at start: %.1f on %u cores; every figure min / median of %d runs\n\n",
              bench::load_average(), std::thread::hardware_concurrency(), bench::kRuns);

  {
    auto fonts = load_font_set();
    if (fonts) render_row(*fonts);
  }

  std::printf("Exports, each run a fresh process of this program: export seconds, its own peak (VmHWM, MiB) and\n"
              "photo decodes. Peers encode the project's first page raster once per page: one after another\n"
              "(serial) and all at once, one per core at most (together); start-ups measured apart and taken off.\n");
  std::map<std::tuple<std::string, std::size_t, std::uint32_t, int>, PeerCost> peers;  // by page kind, count, DPI, format
  for (const BenchProject* project : projects) {
    const bench::CommandRun generated = bench::in_child([&] { return load_project(*project).ok(); });  // made once, outside the timings
    if (!generated.ok) {
      std::printf("\n%s: the project could not be made\n", project->name);
      continue;
    }
    const fs::path report_file = dir / "child-report.txt";
    const bench::CommandRun loaded = bench::run_command({self, "--export-child", "-", "0", "0", project->name}, nullptr,
                                                        report_file.c_str());
    ChildReport baseline;
    if (std::FILE* f = std::fopen(report_file.c_str(), "r")) {
      if (std::fscanf(f, "%lf %llu %lf", &baseline.seconds, &baseline.decodes, &baseline.peak_mib) != 3) baseline.peak_mib = 0;
      std::fclose(f);
    }
    const auto photos = static_cast<std::size_t>(baseline.decodes);  // a run without pages counts the photos
    std::printf("\n%s: %s (%zu photos); peak with fonts and project loaded, before any page: %.0f MiB%s\n",
                project->name, project->what, photos, baseline.peak_mib, loaded.ok ? "" : " (failed)");
    std::printf("%4s %-5s %15s %14s %8s | %-8s %15s %15s %13s | %15s %15s %13s\n", "DPI", "fmt", "ours s",
                "peak MiB", "decodes", "peer", "serial net s", "start-up ms", "ours/serial", "together net s",
                "start-ups ms", "ours/togeth.");
    for (std::uint32_t dpi : dpis) {
      const fs::path peer_dir = dir / ("peer-" + std::string(project->kind) + "-" + std::to_string(dpi));
      bool peer_inputs = false;
      auto p = [&](const char* name) { return (peer_dir / name).string(); };
      for (ExportFormat format : {ExportFormat::Png, ExportFormat::Jpeg, ExportFormat::Cbz, ExportFormat::Pdf}) {
        const fs::path out = dir / (std::to_string(dpi) + "dpi") /
                             (std::string("comic.") + std::string(export_format_extension(format)));
        fs::create_directories(out.parent_path());
        double peak = 0;
        unsigned long long decodes = 0;
        const Stats ours = bench::repeat([&] {
          const ChildReport r = run_child(self, out, dpi, format, *project, dir);
          peak = std::max(peak, r.peak_mib);
          decodes = std::max(decodes, r.decodes);
          return r.seconds;
        });
        fs::remove_all(out.parent_path());

        const auto key = std::make_tuple(std::string(project->kind), project->pages, dpi, static_cast<int>(format));
        const int calls = static_cast<int>(project->pages);
        const char* peer_name = "(none)";
        if (have_vips && !peers.contains(key)) {
          if (!peer_inputs) {
            fs::create_directories(peer_dir);
            peer_inputs = write_peer_inputs(*project, dpi, peer_dir);
          }
          auto out_file = [&](const char* stem, int i, const char* ext) {
            return (peer_dir / (std::string(stem) + std::to_string(i) + ext)).string();
          };
          if (peer_inputs && format == ExportFormat::Png) {
            peers[key] = peer_cost(
                calls,
                [&](int i) -> std::vector<std::string> {
                  return {"vips", "pngsave", p("page4.v"), out_file("out", i, ".png"), "--compression", "1", "--filter", "sub"};
                },
                [&](int i) -> std::vector<std::string> {
                  return {"vips", "pngsave", p("tiny4.v"), out_file("tiny", i, ".png"), "--compression", "1", "--filter", "sub"};
                });
          } else if (peer_inputs && (format == ExportFormat::Jpeg || format == ExportFormat::Cbz)) {
            const std::string q = format == ExportFormat::Jpeg ? "92" : "90";
            peers[key] = peer_cost(
                calls,
                [&](int i) -> std::vector<std::string> {
                  return {"vips", "jpegsave", p("page3.v"), out_file("out", i, ".jpg"), "--Q", q, "--subsample-mode", "off"};
                },
                [&](int i) -> std::vector<std::string> {
                  return {"vips", "jpegsave", p("tiny3.v"), out_file("tiny", i, ".jpg"), "--Q", q, "--subsample-mode", "off"};
                });
          } else if (peer_inputs && have_gzip && format == ExportFormat::Pdf) {
            const std::string page_rgb = p("page.rgb"), tiny_rgb = p("tiny.rgb");
            auto gzip = [](int) -> std::vector<std::string> { return {"gzip", "-1", "-c"}; };
            peers[key] = peer_cost(calls, gzip, gzip, page_rgb.c_str(), tiny_rgb.c_str());
          }
        }
        PeerCost peer;
        auto shown = [&](const std::string& figure) { return peer.calls > 0 ? figure : std::string("-"); };
        if (auto it = peers.find(key); it != peers.end()) {
          peer = it->second;
          peer_name = format == ExportFormat::Png ? "pngsave" : format == ExportFormat::Pdf ? "gzip -1"
                      : format == ExportFormat::Jpeg ? "jpeg q92" : "jpeg q90";
        }
        std::printf("%4u %-5s %15s %14.0f %8llu | %-8s %15s %15s %13s | %15s %15s %13s\n", dpi, format_name(format),
                    bench::sec(ours).c_str(), peak, decodes, peer_name, shown(bench::sec(peer.serial_net())).c_str(),
                    shown(bench::ms(peer.serial_startup)).c_str(), shown(bench::ratio(ours, peer.serial_net())).c_str(),
                    shown(bench::sec(peer.together_net())).c_str(), shown(bench::ms(peer.together_startup)).c_str(),
                    shown(bench::ratio(ours, peer.together_net())).c_str());
        std::fflush(stdout);
      }
      fs::remove_all(peer_dir);
    }
  }
  std::printf("\nload average at the end: %.1f\n", bench::load_average());
  return 0;
}
