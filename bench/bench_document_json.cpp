// Reads and writes a generated document of 200 pages x 40 elements (about 10 MB), beside python's
// json.loads and json.dumps of the same text timed inside the interpreter (its start-up measured
// and printed apart). Every step runs three times: min / median, and the ratio ours over python's.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "model/document_json.h"

using namespace vantrel;

namespace {

// Builds a synthetic comic project in memory, times turning it into JSON text and parsing that
// text back, then has python3 do the same work on the same bytes. The text left by the write step
// feeds both the read step and the temporary file handed to python, so the steps must run in that
// order. A failed read ends the program before python is started, and without usable python
// figures the report is cut to one line.
constexpr int kPages = 200;
constexpr int kElementsPerPage = 40;

using Clock = std::chrono::steady_clock;

// The steady clock never runs backwards, so a change of the system time during a run cannot
// distort a figure.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A plausible element mix: panels with photo keys, balloons with tails and artwork, captions, lettering.
ComicElement make_element(int page, int index) {
  // Geometry, text and styling follow from page and index alone, while the ids are random, so two
  // runs of the program produce similar but not identical text.
  ComicElement e;
  e.id = Uuid::random_v4();
  // The cast needs ElementKind to have values 0 to 5. With 40 elements a page, kinds 0 to 3 occur
  // seven times each and kinds 4 and 5 six times.
  e.kind = static_cast<ElementKind>(index % 6);
  // Page 2, index 3 gives origin (65.1, 37.0) and size 183 x 121.5.
  e.frame = {{24.0 + index * 13.7, 36.5 + page * 0.25}, {180.0 + index, 120.0 + index * 0.5}};
  // Indices 0, 3, ... 39 stay blank, 14 of 40. As 3 divides 6, these are exactly the elements of
  // kinds 0 and 3.
  e.text = index % 3 == 0 ? "" : "Meanwhile, at the lighthouse... page " + std::to_string(page);
  e.fillHex = "#FFFDF9";
  e.strokeHex = "#1F2328";
  e.strokeWidth = 2.5;
  e.cornerRadius = 12.0;
  // The remainder runs from 0 to 6, so the angles run from -3.0 to 4.5 degrees.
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
  // A balloon has already passed through the else branch above, so it carries lettering and
  // artwork as well as its tail fields.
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
  // One clock reading serves both fields, so they are equal.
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

// python's own json module, timed inside the interpreter: the file is read first (not timed), then
// json.loads of the text and json.dumps with a two-space indent (our pretty form) kRuns times each.
// Prints "loads s s s" and "dumps s s s"; the interpreter's start-up is not in these times.
constexpr const char* kPythonTimer = R"(import json, sys, time
text = open(sys.argv[1], encoding='utf-8').read()
loads, dumps = [], []
for _ in range(int(sys.argv[2])):
    t = time.perf_counter(); obj = json.loads(text); loads.append(time.perf_counter() - t)
    t = time.perf_counter(); json.dumps(obj, indent=2); dumps.append(time.perf_counter() - t)
print('loads', *loads)
print('dumps', *dumps)
)";

struct PythonTimes {
  bench::Stats loads, dumps;
};

// If the command fails, the result keeps its default Stats, and main reads loads.ok to decide
// whether there is anything to print.
PythonTimes time_python_in_process(const std::string& path) {
  PythonTimes times;
  const std::string out = path + ".times";
  // With -c, python puts the path in sys.argv[1] and the run count in sys.argv[2]. Passing kRuns
  // keeps the script's output in step with the parsing loop below.
  if (!bench::run_command({"python3", "-c", kPythonTimer, path, std::to_string(bench::kRuns)}, nullptr, out.c_str()).ok)
    return times;
  std::ifstream in(out);
  std::string word;
  // Each pass takes a label and then kRuns numbers, so the order of the two lines does not matter.
  while (in >> word) {
    std::vector<double> runs;
    for (int i = 0; i < bench::kRuns; ++i) {
      // If the output ends early, the extraction leaves v untouched and -1 is recorded for the
      // missing run.
      double v = -1;
      in >> v;
      runs.push_back(v);
    }
    if (word == "loads") times.loads = bench::stats_of(runs);
    if (word == "dumps") times.dumps = bench::stats_of(runs);
  }
  std::filesystem::remove(out);
  return times;
}

}  // namespace

int main() {
  const ComicProject project = make_project();
  std::printf("load average at start: %.1f; every figure min / median of %d runs\n", bench::load_average(),
              bench::kRuns);

  std::string text;
  const bench::Stats write = bench::repeat([&] {
    auto start = Clock::now();
    // Each run replaces the text, and the last one is what gets measured, parsed and saved below.
    text = write_document_json(project);
    return seconds_since(start);
  });
  const double mb = static_cast<double>(text.size()) / 1e6;
  bool read_ok = true;
  const bench::Stats read = bench::repeat([&] {
    auto start = Clock::now();
    Result<ComicProject> back = read_document_json(text);
    // Taken before the check and before the parsed project is destroyed, so neither counts as
    // reading time.
    const double t = seconds_since(start);
    // One bad run makes this false for good. The test of back comes first because a failed result
    // must not be dereferenced; only the page count is compared, not the contents.
    read_ok = read_ok && back && back->pages.size() == project.pages.size();
    return t;
  });
  if (!read_ok) {
    std::fprintf(stderr, "read failed\n");
    return 1;
  }

  const std::string path = (std::filesystem::temp_directory_path() / "vantrel_bench_document.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before python opens it. A named stream could still hold unwritten data at that point.
  std::ofstream(path, std::ios::binary) << text;
  const PythonTimes python = time_python_in_process(path);
  const bench::Stats startup = bench::repeat([] { return bench::run_command({"python3", "-c", "import json"}).seconds; });
  std::filesystem::remove(path);

  std::printf("document: %d pages x %d elements, %.2f MB\n", kPages, kElementsPerPage, mb);
  std::printf("%-34s %s ms\n", "write_document_json", bench::ms(write).c_str());
  std::printf("%-34s %s ms\n", "read_document_json", bench::ms(read).c_str());
  if (python.loads.ok) {
    std::printf("%-34s %s ms\n", "python3 json.dumps(indent=2)", bench::ms(python.dumps).c_str());
    std::printf("%-34s %s ms\n", "python3 json.loads", bench::ms(python.loads).c_str());
    std::printf("%-34s %s ms (not in the times above)\n", "python3 start-up (import json)", bench::ms(startup).c_str());
    std::printf("ratio write / json.dumps: %s; read / json.loads: %s\n", bench::ratio(write, python.dumps).c_str(),
                bench::ratio(read, python.loads).c_str());
  } else {
    std::printf("python3 json: not available\n");
  }
  return 0;
}
