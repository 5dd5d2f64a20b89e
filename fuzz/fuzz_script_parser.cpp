// Feeds arbitrary bytes to the comic-script parser and checks its promises.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vantrel::ParsedScript s = vantrel::parse_script(text);
  for (const auto& panel : s.panels)
    for (const auto& entry : panel.entries)
      if (entry.text.empty()) std::abort();
  return 0;
}
