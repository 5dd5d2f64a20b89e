// Saves and opens a project of 50 pages, each with four 2 MB photos (381 MiB), and runs
// `zip -6` and `unzip -p` on the same files in the same run for comparison, their start-up (the
// same command on a 1-byte file) measured apart and taken off. A save right after the open, which
// copies the photos' stored bytes from the file opened, is measured too. Every step runs three times: wall
// time min / median, and the peak resident memory (VmHWM, reset before each run).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "model/document_json.h"
#include "project/project_file.h"

namespace {

namespace fs = std::filesystem;
using namespace vantrel;

// Builds the project in memory and times its saves, then writes the same content as loose files
// for zip and lets the project go before timing the opens. The steps feed one another: the last
// save leaves the archive that the opens and the reusing save read, and the last zip run leaves
// the one that unzip reads. Memory peaks of our own steps come from /proc/self, those of the peer
// tools from run_command(). The results are printed together at the end, before the scratch folder
// is removed.
constexpr int kPages = 50;
constexpr int kPhotosPerPage = 4;
constexpr std::size_t kPhotoBytes = 2'000'000;

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// `field` includes the colon, as in "VmHWM:". stol skips the blanks after it and stops at the
// unit, so "VmHWM:   512000 kB" gives 512000, which callers divide by 1024 to get 500.0 MiB.
// Returns -1 when no line starts with `field`.
long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

// Writing 5 sets the peak back to the current resident size, not to zero, so a later peak still
// includes what the process already holds, such as the project being saved.
void reset_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Photo-like bytes: they do not compress (like JPEG or WebP files).
ImageData photo(std::uint64_t seed) {
  std::vector<std::uint8_t> bytes(kPhotoBytes);
  // The + 1 matters for seed 0, the first photo: a zero state would stay zero through the shifts
  // and xors below and give a file of zeros, which compresses to almost nothing.
  std::uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
  // Whole 8-byte words only: 2,000,000 / 8 = 250,000 with no rest. With a size that is not a
  // multiple of 8, the last bytes would stay zero.
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    std::memcpy(&bytes[i], &s, 8);
  }
  return ImageData(std::move(bytes));
}

ComicProject big_project() {
  ComicProject p;
  p.id = Uuid::random_v4();
  p.title = "Benchmark";
  p.createdAt = p.modifiedAt = UtcTimestamp::now();
  for (int i = 0; i < kPages; ++i) {
    ComicPage page = ComicPage::create(static_cast<std::uint64_t>(i + 1));
    for (int k = 0; k < kPhotosPerPage; ++k) {
      // Places the panels in a 2 x 2 grid: k = 0 to 3 gives (150, 200), (450, 200), (150, 600) and
      // (450, 600).
      ComicElement panel = ComicElement::create(ElementKind::Panel, {150.0 + 300 * (k % 2), 200.0 + 400 * (k / 2)});
      // Seeds run from 0 to 199 without repeats, so no two photos share their content.
      panel.set_image(photo(static_cast<std::uint64_t>(i * kPhotosPerPage + k)));
      page.elements.push_back(panel);
    }
    page.elements.push_back(ComicElement::create(ElementKind::Balloon, {300, 100}));
    p.pages.push_back(page);
  }
  return p;
}

// The steps without the flush to disk, to show what durability costs.
struct NoFlushOps : SaveFileOps {
  // Both overrides do nothing and return 0; the other file operations are inherited, so the rest
  // of the save is the same.
  int flush(int) override { return 0; }
  int sync_folder(const fs::path&) override { return 0; }
};

void row(const char* what, const bench::Stats& seconds, double peak_mib, const char* note = "") {
  std::printf("%-36s %s s  %8.1f MiB peak  %s\n", what, bench::sec(seconds).c_str(), peak_mib, note);
}

}  // namespace

int main() {
  // The process id keeps two benchmarks running at once out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const double mib = static_cast<double>(kPages) * kPhotosPerPage * kPhotoBytes / (1024.0 * 1024.0);
  std::printf("project: %d pages x %d photos x %zu bytes = %.0f MiB of photos\n", kPages, kPhotosPerPage, kPhotoBytes,
              mib);
  std::printf("load average at start: %.1f; every figure min / median of %d runs\n\n", bench::load_average(),
              bench::kRuns);

  bench::Stats save, save_noflush, open;
  double save_peak = 0, open_peak = 0, held = 0, before_open = 0;
  {
    ComicProject project = big_project();
    // Read while the project is in memory and before any save, as a base to compare the save peaks
    // with.
    held = static_cast<double>(status_kib("VmRSS:")) / 1024.0;
    NoFlushOps no_flush;
    // Writes to the same path as the flushed saves below, so the archive that remains is from the
    // last flushed save.
    save_noflush = bench::repeat([&] {
      const double t0 = now_seconds();
      return save_project(project, dir / "bench.vantrel", no_flush) ? now_seconds() - t0 : -1.0;
    });
    save = bench::repeat([&] {
      reset_peak();
      const double t0 = now_seconds();
      const bool ok = static_cast<bool>(save_project(project, dir / "bench.vantrel"));
      const double t = now_seconds() - t0;
      // Read after the clock has stopped, so parsing /proc is not timed. The highest peak of the
      // runs is kept.
      save_peak = std::max(save_peak, static_cast<double>(status_kib("VmHWM:")) / 1024.0);
      return ok ? t : -1.0;
    });
    // The open steps and the size report need this archive, so nothing further is measured without
    // it.
    if (!save.ok) {
      std::printf("save failed\n");
      return 1;
    }
    // The same files for the peer tools.
    fs::create_directories(dir / "files" / "Recovery");
    fs::create_directories(dir / "files" / "Assets");
    // A copy, so that the storage paths can be set for the JSON without changing the project that
    // was saved.
    ComicProject named = project;
    std::ofstream list(dir / "files" / "list.txt");
    // Names are relative to the files folder, where zip is run. The stream is closed at the end of
    // this block, which has to come before zip reads the list.
    list << "document.json\nRecovery/document.json\n";
    for (auto& page : named.pages)
      for (auto& e : page.elements)
        if (e.imageData) {
          std::string rel = "Assets/" + e.id.to_string() + ".image";
          e.imageStoragePath = rel;
          std::ofstream(dir / "files" / rel, std::ios::binary)
              .write(reinterpret_cast<const char*>(e.imageData->data()), static_cast<std::streamsize>(e.imageData->size()));
          list << rel << "\n";
        }
    const std::string json = write_document_json(named);
    std::ofstream(dir / "files" / "document.json", std::ios::binary) << json;
    std::ofstream(dir / "files" / "Recovery" / "document.json", std::ios::binary) << json;
    // Not in the list, so it stays out of the peer archive; it serves only to measure start-up.
    std::ofstream(dir / "files" / "tiny.txt") << "x";
  }
  // The project's memory is returned before the open is measured.
  before_open = static_cast<double>(status_kib("VmRSS:")) / 1024.0;
  open = bench::repeat([&] {
    reset_peak();
    const double t0 = now_seconds();
    // `opened` lives until the lambda returns, so freeing the project is not in the time, and the
    // memory is released before the next run resets the peak.
    auto opened = open_project(dir / "bench.vantrel");
    const double t = now_seconds() - t0;
    open_peak = std::max(open_peak, static_cast<double>(status_kib("VmHWM:")) / 1024.0);
    return opened ? t : -1.0;
  });

  // A save right after the open copies every photo's stored bytes instead of deflating it again.
  bench::Stats reuse;
  double reuse_peak = 0;
  std::size_t reused = 0;
  {
    // Opened once, outside the clock. If this fails, `reuse` keeps its default state and its row
    // prints "failed".
    auto opened = open_project(dir / "bench.vantrel");
    if (opened) {
      const std::vector<std::shared_ptr<const ArchiveRecord>> sources{opened->archive};
      reuse = bench::repeat([&] {
        reset_peak();
        const double t0 = now_seconds();
        // Saved under another name, so the archive that the stored bytes come from is not replaced
        // between runs.
        auto written = save_project_reusing(opened->project, dir / "reuse.vantrel", sources);
        const double t = now_seconds() - t0;
        reuse_peak = std::max(reuse_peak, static_cast<double>(status_kib("VmHWM:")) / 1024.0);
        // Holds the count from the last successful run; 200 means that no photo had to be deflated
        // again.
        if (written) reused = (*written)->entries_copied;
        return written ? t : -1.0;
      });
    }
  }

  const fs::path files = dir / "files";
  // run_command() changes folder before it opens stdin, so a relative path here would be looked up
  // inside the files folder.
  const std::string list = (files / "list.txt").string();
  double zip_peak = 0, unzip_peak = 0;
  const bench::Stats zip = bench::repeat([&] {
    fs::remove(dir / "peer.zip");  // zip adds to an archive that exists
    // -@ makes zip read the file names from stdin, which is the list.
    const auto run = bench::run_command({"zip", "-6", "-q", "-X", "../peer.zip", "-@"}, list.c_str(), "/dev/null", files);
    zip_peak = std::max(zip_peak, run.peak_mb);
    return run.seconds;
  });
  // The last run leaves tiny.zip in place, and the unzip start-up below reads it, so this step has
  // to come first.
  const bench::Stats zip_start = bench::repeat([&] {
    fs::remove(dir / "tiny.zip");
    return bench::run_command({"zip", "-6", "-q", "-X", "../tiny.zip", "tiny.txt"}, nullptr, "/dev/null", files).seconds;
  });
  // -p sends the unpacked bytes to stdout, here /dev/null, so unzip does the inflating without the
  // cost of writing files.
  const bench::Stats unzip = bench::repeat([&] {
    const auto run = bench::run_command({"unzip", "-p", "../peer.zip"}, nullptr, "/dev/null", files);
    unzip_peak = std::max(unzip_peak, run.peak_mb);
    return run.seconds;
  });
  const bench::Stats unzip_start =
      bench::repeat([&] { return bench::run_command({"unzip", "-p", "../tiny.zip"}, nullptr, "/dev/null", files).seconds; });
  // The median start-up is taken from both figures: 12.00 / 12.30 s with 0.01 s becomes 11.99 /
  // 12.29 s. The table rows print the whole times; only the ratios use these.
  const bench::Stats zip_net = zip.minus(zip_start.median), unzip_net = unzip.minus(unzip_start.median);

  std::printf("held project before the save: %.1f MiB resident; before the open: %.1f MiB\n", held, before_open);
  row("save_project (with fsync)", save, save_peak);
  row("save_project (flush skipped)", save_noflush, 0, "(peak not measured)");
  row("save_project (photos copied)", reuse, reuse_peak);
  std::printf("%-36s %zu of %d\n", "  photos copied", reused, kPages * kPhotosPerPage);
  row("zip -6 of the same files", zip, zip_peak);
  std::printf("%-36s %s ms\n", "zip start-up (one 1-byte file)", bench::ms(zip_start).c_str());
  row("open_project (all photos read)", open, open_peak);
  row("unzip -p of zip's archive", unzip, unzip_peak);
  std::printf("%-36s %s ms\n", "unzip start-up (one 1-byte entry)", bench::ms(unzip_start).c_str());
  std::printf("archive sizes: ours %.1f MiB, zip's %.1f MiB\n",
              static_cast<double>(fs::file_size(dir / "bench.vantrel")) / (1024.0 * 1024.0),
              static_cast<double>(fs::file_size(dir / "peer.zip")) / (1024.0 * 1024.0));
  // Below 1 means that our save took less time than zip.
  std::printf("ratio save / zip (start-up taken off): %s (flush skipped: %s)\n", bench::ratio(save, zip_net).c_str(),
              bench::ratio(save_noflush, zip_net).c_str());
  std::printf("ratio open / unzip (start-up taken off): %s\n", bench::ratio(open, unzip_net).c_str());
  std::printf("load average at the end: %.1f\n", bench::load_average());
  fs::remove_all(dir);
  return 0;
}
