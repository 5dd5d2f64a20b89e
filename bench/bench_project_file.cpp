// Saves and opens a project of 50 pages, each with four 2 MB photos, and runs
// `zip -6` and `unzip -p` on the same files in the same run for comparison.
// Prints wall time and peak resident memory (VmHWM, reset before each phase).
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

#include "model/document_json.h"
#include "project/project_file.h"

namespace {

namespace fs = std::filesystem;
using namespace vantrel;

constexpr int kPages = 50;
constexpr int kPhotosPerPage = 4;
constexpr std::size_t kPhotoBytes = 2'000'000;

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

void reset_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Photo-like bytes: they do not compress (like JPEG or WebP files).
ImageData photo(std::uint64_t seed) {
  std::vector<std::uint8_t> bytes(kPhotoBytes);
  std::uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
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
      ComicElement panel = ComicElement::create(ElementKind::Panel, {150.0 + 300 * (k % 2), 200.0 + 400 * (k / 2)});
      panel.set_image(photo(static_cast<std::uint64_t>(i * kPhotosPerPage + k)));
      page.elements.push_back(panel);
    }
    page.elements.push_back(ComicElement::create(ElementKind::Balloon, {300, 100}));
    p.pages.push_back(page);
  }
  return p;
}

struct Peer {
  double seconds = 0;
  long peak_kib = 0;
  int status = -1;
};

// Runs a command (no shell) with stdin/stdout redirected, and measures it.
Peer run_peer(const std::vector<std::string>& argv, const fs::path& dir, const char* in_file, const char* out_file) {
  Peer r;
  double t0 = now_seconds();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (in_file) {
      int fd = open(in_file, O_RDONLY);
      dup2(fd, 0);
    }
    int out = open(out_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  r.seconds = now_seconds() - t0;
  r.peak_kib = ru.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The steps without the flush to disk, to show what durability costs.
struct NoFlushOps : SaveFileOps {
  int flush(int) override { return 0; }
  int sync_folder(const fs::path&) override { return 0; }
};

void row(const char* what, double seconds, long peak_kib, const char* note = "") {
  std::printf("%-34s %8.3f s  %8.1f MiB peak  %s\n", what, seconds, static_cast<double>(peak_kib) / 1024.0, note);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const double mib = static_cast<double>(kPages) * kPhotosPerPage * kPhotoBytes / (1024.0 * 1024.0);
  std::printf("project: %d pages x %d photos x %zu bytes = %.0f MiB of photos\n", kPages, kPhotosPerPage, kPhotoBytes,
              mib);

  double save_s = 0, save_noflush_s = 0, open_s = 0;
  long save_peak = 0, held_kib = 0, open_peak = 0;
  std::string json;
  {
    ComicProject project = big_project();
    held_kib = status_kib("VmRSS:");
    NoFlushOps no_flush;
    reset_peak();
    double t0 = now_seconds();
    Status st = save_project(project, dir / "bench.vantrel", no_flush);
    save_noflush_s = now_seconds() - t0;
    if (!st) {
      std::printf("save failed: %s\n", st.error().c_str());
      return 1;
    }
    reset_peak();
    t0 = now_seconds();
    st = save_project(project, dir / "bench.vantrel");
    save_s = now_seconds() - t0;
    save_peak = status_kib("VmHWM:");
    if (!st) {
      std::printf("save failed: %s\n", st.error().c_str());
      return 1;
    }
    // The same files for the peer tools.
    fs::create_directories(dir / "files" / "Recovery");
    fs::create_directories(dir / "files" / "Assets");
    ComicProject named = project;
    std::ofstream list(dir / "files" / "list.txt");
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
    json = write_document_json(named);
    std::ofstream(dir / "files" / "document.json", std::ios::binary) << json;
    std::ofstream(dir / "files" / "Recovery" / "document.json", std::ios::binary) << json;
  }
  // The project's memory is returned before the open is measured.
  reset_peak();
  long before_open = status_kib("VmRSS:");
  {
    double t0 = now_seconds();
    auto opened = open_project(dir / "bench.vantrel");
    open_s = now_seconds() - t0;
    open_peak = status_kib("VmHWM:");
    if (!opened) {
      std::printf("open failed: %s\n", opened.error().c_str());
      return 1;
    }
  }

  Peer zip = run_peer({"zip", "-6", "-q", "-X", "../peer.zip", "-@"}, dir / "files", "list.txt", "/dev/null");
  Peer unzip = run_peer({"unzip", "-p", "../peer.zip"}, dir / "files", nullptr, "/dev/null");

  std::printf("held project before the save: %.1f MiB resident; before the open: %.1f MiB\n",
              static_cast<double>(held_kib) / 1024.0, static_cast<double>(before_open) / 1024.0);
  row("save_project (with fsync)", save_s, save_peak);
  row("save_project (flush skipped)", save_noflush_s, 0, "(peak not measured)");
  row("zip -6 of the same files", zip.seconds, zip.peak_kib, zip.status == 0 ? "" : "(failed)");
  row("open_project (all photos read)", open_s, open_peak);
  row("unzip -p of zip's archive", unzip.seconds, unzip.peak_kib, unzip.status == 0 ? "" : "(failed)");
  std::printf("archive sizes: ours %.1f MiB, zip's %.1f MiB\n",
              static_cast<double>(fs::file_size(dir / "bench.vantrel")) / (1024.0 * 1024.0),
              static_cast<double>(fs::file_size(dir / "peer.zip")) / (1024.0 * 1024.0));
  std::printf("ratio save/zip: %.2f (flush skipped: %.2f); ratio open/unzip: %.2f\n", save_s / zip.seconds,
              save_noflush_s / zip.seconds, open_s / unzip.seconds);
  fs::remove_all(dir);
  return 0;
}
