// Fuzzes the document reader: any input either fails with a positioned message or reads into a
// project whose written text reads back to an equal project and the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/document_json.h"

namespace {

[[noreturn]] void fault(const char* what) {
  __builtin_fprintf(stderr, "fuzz_document_json: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Result<ComicProject> project = read_document_json(text);
  if (!project) {
    if (project.error().find(" at line ") == std::string::npos) fault("message without position");
    return 0;
  }
  const std::string written = write_document_json(*project);
  Result<ComicProject> again = read_document_json(written);
  if (!again) fault(again.error().c_str());
  if (!(*again == *project)) fault("written document reads back different");
  if (write_document_json(*again) != written) fault("second write differs");
  // The compact element text reads back to the same element.
  for (const ComicPage& page : project->pages)
    for (const ComicElement& element : page.elements) {
      std::string compact;
      write_element_compact_json(element, compact);
      JsonReader r(compact);
      Result<ComicElement> e = deserialize_comic_element(r);
      if (!e || !r.finish() || !(*e == element)) fault("compact element does not read back");
    }
  return 0;
}
