// Reads and writes a generated document of 200 pages x 40 elements (about 10 MB) and prints
// MB/s for both, beside Python's json.load on the same file, with the ratio.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/document_json.h"

using namespace vantrel;

namespace {

constexpr int kPages = 200;
constexpr int kElementsPerPage = 40;
constexpr int kRuns = 5;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A plausible element mix: panels with photo keys, balloons with tails and artwork, captions, lettering.
ComicElement make_element(int page, int index) {
  ComicElement e;
  e.id = Uuid::random_v4();
  e.kind = static_cast<ElementKind>(index % 6);
  e.frame = {{24.0 + index * 13.7, 36.5 + page * 0.25}, {180.0 + index, 120.0 + index * 0.5}};
  e.text = index % 3 == 0 ? "" : "Meanwhile, at the lighthouse... page " + std::to_string(page);
  e.fillHex = "#FFFDF9";
  e.strokeHex = "#1F2328";
  e.strokeWidth = 2.5;
  e.cornerRadius = 12.0;
  e.rotationDegrees = (index % 7) * 1.25 - 3.0;
  e.opacity = 1.0;
  if (e.kind == ElementKind::Panel || e.kind == ElementKind::Image) {
    e.imageStoragePath = "Assets/" + e.id.to_string() + ".image";
    e.imageContentMode = ImageContentMode::Fill;
    e.imageScale = 1.0 + index * 0.01;
    e.imageOffsetX = 0.1 * index;
    e.imageOffsetY = -0.05 * index;
    e.imageFilter = ImageFilter::Comic;
    e.imageFilterIntensity = 0.8;
    e.instantAlphaEnabled = false;
    e.instantAlphaTolerance = 0.12;
    e.imageExposure = 0.0;
    e.imageContrast = 1.0;
    e.imageSaturation = 1.0;
    e.imageWarmth = 0.0;
    e.imageRotationQuarterTurns = 0;
    e.imageFlipHorizontal = false;
    e.imageFlipVertical = false;
    e.fillPattern = FillPattern::None;
    e.freeformPoints = std::vector<CanvasPoint>{{0.0, 0.0}, {1.0, 0.04 * (index % 3)}, {0.97, 1.0}, {0.0, 1.0}};
  } else {
    e.fontName = "Bangers";
    e.fontSize = 18.0 + index % 5;
    e.lineHeightMultiplier = 1.1;
    ComicArtwork art;
    art.shape = static_cast<BalloonShape>(index % 10);
    art.shadow = index % 2 == 0;
    art.bridgeBend = 0.15;
    e.artwork = art;
    e.strokeStyle = StrokeStyle::Clean;
  }
  if (e.kind == ElementKind::Balloon) {
    e.balloonTailAnchor = 0.38;
    e.balloonTailLength = 0.28;
    e.balloonTailWidth = 0.24;
    e.balloonTailReversed = false;
    ComicBalloonTail tail;
    tail.id = Uuid::random_v4();
    tail.tip = CanvasPoint{0.3, 1.35};
    tail.style = TailStyle::Curved;
    e.balloonTails = std::vector<ComicBalloonTail>{tail};
  }
  return e;
}

ComicProject make_project() {
  ComicProject p;
  p.id = Uuid::random_v4();
  p.title = "Benchmark";
  p.createdAt = p.modifiedAt = UtcTimestamp::now();
  for (int i = 0; i < kPages; ++i) {
    ComicPage page;
    page.id = Uuid::random_v4();
    page.name = "Page " + std::to_string(i + 1);
    page.backgroundHex = "#FFFDF9";
    page.texture = PageTexture::None;
    page.bleed = 0.0;
    page.safeAreaInset = 18.0;
    for (int k = 0; k < kElementsPerPage; ++k) page.elements.push_back(make_element(i, k));
    p.pages.push_back(std::move(page));
  }
  return p;
}

// Best wall time of the peer command over a few runs, or a negative value when it cannot run.
double time_python(const char* script, const std::string& path) {
  double best = -1;
  for (int run = 0; run < 3; ++run) {
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      execlp("python3", "python3", "-c", script, path.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    double t = seconds_since(start);
    best = best < 0 ? t : std::min(best, t);
  }
  return best;
}

}  // namespace

int main() {
  const ComicProject project = make_project();

  std::string text;
  double write_best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    auto start = Clock::now();
    text = write_document_json(project);
    write_best = std::min(write_best, seconds_since(start));
  }
  const double mb = static_cast<double>(text.size()) / 1e6;

  double read_best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    auto start = Clock::now();
    Result<ComicProject> back = read_document_json(text);
    read_best = std::min(read_best, seconds_since(start));
    if (!back || back->pages.size() != project.pages.size()) {
      std::fprintf(stderr, "read failed: %s\n", back ? "page count" : back.error().c_str());
      return 1;
    }
  }

  const std::string path = (std::filesystem::temp_directory_path() / "vantrel_bench_document.json").string();
  std::ofstream(path, std::ios::binary) << text;
  const double python = time_python("import json,sys; json.load(open(sys.argv[1]))", path);
  // The interpreter's start-up alone, so that the parse itself can be compared too.
  const double startup = time_python("import json,sys", path);
  std::filesystem::remove(path);

  std::printf("document: %d pages x %d elements, %.2f MB\n", kPages, kElementsPerPage, mb);
  std::printf("write_document_json: %8.1f ms  %7.1f MB/s\n", write_best * 1e3, mb / write_best);
  std::printf("read_document_json:  %8.1f ms  %7.1f MB/s\n", read_best * 1e3, mb / read_best);
  if (python > 0) {
    std::printf("python3 json.load:   %8.1f ms  %7.1f MB/s (whole command, best of 3)\n", python * 1e3, mb / python);
    std::printf("read speed ratio (ours / python command): %.2fx\n", python / read_best);
    if (startup > 0 && python > startup) {
      const double parse = python - startup;
      std::printf("python3 start-up alone: %6.1f ms; json.load itself about %.1f ms, %.1f MB/s\n", startup * 1e3,
                  parse * 1e3, mb / parse);
      std::printf("read speed ratio (ours / python json.load itself): %.2fx\n", parse / read_best);
    }
  } else {
    std::printf("python3 json.load: not available\n");
  }
  return 0;
}
