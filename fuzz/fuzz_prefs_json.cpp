// Feeds arbitrary bytes to the preferences reader: it must never crash, and what
// it accepts must write back to text that reads to the same preferences.
#include <cstdint>
#include <cstdlib>
#include <string_view>

// The reader lives with the application, which the fuzz build does not make;
// its one source depends only on the core's UTF-8 helpers.
#include "../app/prefs/prefs_json.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<vantrel::AppPrefs> prefs = vantrel::read_prefs_json(text);
  if (!prefs) return 0;
  std::optional<vantrel::AppPrefs> again = vantrel::read_prefs_json(vantrel::write_prefs_json(*prefs));
  if (!again || !(*again == *prefs)) std::abort();
  return 0;
}
