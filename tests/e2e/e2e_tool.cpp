// The end-to-end runs' helper on the core side: it writes the small project a
// scenario starts from and prints a saved project's document JSON, so the
// scripts check files through the same reader the program uses.
//   vantrel_e2e_tool sample FILE [PAGES] [TITLE]   a project titled TITLE ("E2E Comic") of PAGES
//                                                  (1..50) pages, each holding one panel
//   vantrel_e2e_tool canvas-sample FILE    "Canvas Comic": one page with a panel at (40, 60) 300 x 200
//                                          and a default balloon centred on (420, 520)
//   vantrel_e2e_tool dump FILE             the document JSON of FILE on stdout
//   vantrel_e2e_tool images FILE           "ID WIDTH HEIGHT" of each element's decoded image bytes
//                                          ("ID none" when they do not decode), one a line
#include <cstdio>
#include <cstdlib>
#include <string>

#include "image/image_decode.h"
#include "model/document_json.h"
#include "project/project_file.h"

namespace {

int fail(const std::string& text) {
  std::fprintf(stderr, "vantrel_e2e_tool: %s\n", text.c_str());
  return 1;
}

int write_sample(const char* file, int pages, const char* title) {
  if (pages < 1 || pages > 50) return fail("pages must be 1..50");
  vantrel::ComicProject project;
  project.id = vantrel::Uuid::random_v4();
  project.title = title;
  project.touch();
  project.createdAt = project.modifiedAt;
  for (int i = 0; i < pages; ++i) {
    vantrel::ComicPage page = vantrel::ComicPage::create(static_cast<std::uint64_t>(i + 1));
    vantrel::ComicElement panel;
    panel.id = vantrel::Uuid::random_v4();
    panel.kind = vantrel::ElementKind::Panel;
    panel.frame = {{40.0 + 10.0 * i, 60.0}, {300.0, 200.0}};
    page.elements.push_back(std::move(panel));
    project.pages.push_back(std::move(page));
  }
  vantrel::Status saved = vantrel::save_project(project, file);
  if (!saved.ok()) return fail(saved.error());
  return 0;
}

int write_canvas_sample(const char* file) {
  vantrel::ComicProject project;
  project.id = vantrel::Uuid::random_v4();
  project.title = "Canvas Comic";
  project.touch();
  project.createdAt = project.modifiedAt;
  vantrel::ComicPage page = vantrel::ComicPage::create(1);
  page.elements.clear();
  vantrel::ComicElement panel = vantrel::ComicElement::create(vantrel::ElementKind::Panel, {190, 160});
  panel.frame = {{40.0, 60.0}, {300.0, 200.0}};
  page.elements.push_back(std::move(panel));
  page.elements.push_back(vantrel::ComicElement::create(vantrel::ElementKind::Balloon, {420, 520}));
  project.pages.push_back(std::move(page));
  vantrel::Status saved = vantrel::save_project(project, file);
  if (!saved.ok()) return fail(saved.error());
  return 0;
}

int dump(const char* file) {
  auto opened = vantrel::open_project(file);
  if (!opened.ok()) return fail(opened.error());
  std::string text = vantrel::write_document_json(opened.value().project);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

int images(const char* file) {
  auto opened = vantrel::open_project(file);
  if (!opened.ok()) return fail(opened.error());
  for (const auto& page : opened.value().project.pages) {
    for (const auto& e : page.elements) {
      if (!e.imageData || e.imageData->empty()) continue;
      std::string id = e.id.to_string();
      auto decoded = vantrel::decode_image_bytes(e.imageData->bytes(), 64, 64);
      if (decoded) std::printf("%s %u %u\n", id.c_str(), decoded->width, decoded->height);
      else std::printf("%s none\n", id.c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "sample" && argc >= 3 && argc <= 5)
    return write_sample(argv[2], argc > 3 ? std::atoi(argv[3]) : 1, argc > 4 ? argv[4] : "E2E Comic");
  if (command == "canvas-sample" && argc == 3) return write_canvas_sample(argv[2]);
  if (command == "dump" && argc == 3) return dump(argv[2]);
  if (command == "images" && argc == 3) return images(argv[2]);
  return fail("usage: vantrel_e2e_tool sample FILE [PAGES] | canvas-sample FILE | dump FILE | images FILE");
}
