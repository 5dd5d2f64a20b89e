// Windows implementation of the OS layer. Built only on Windows.
#include "platform/platform.h"

#include <malloc.h>
#include <windows.h>
#include <shlobj.h>

namespace vantrel::platform {

// Code points above 0xFFFF go in as a surrogate pair. U+1F600 minus 0x10000 is 0xF600, whose high
// bits 0x3D give the unit 0xD83D and whose low ten bits 0x200 give 0xDE00.
bool is_unicode_alphanumeric(char32_t c) {
  // Refusing lone surrogates and values past 0x10FFFF here keeps the pair arithmetic below within
  // its two ranges.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  wchar_t units[2];
  int n = 1;
  if (c >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    n = 2;
  } else {
    units[0] = static_cast<wchar_t>(c);
  }
  WORD types[2] = {0, 0};
  if (!GetStringTypeW(CT_CTYPE1, units, n, types)) return false;
  return (types[0] & (C1_ALPHA | C1_DIGIT)) != 0;
}

void return_free_memory() { _heapmin(); }

// An empty path means that the folder could not be found. The folder is only named here, not
// created.
std::filesystem::path settings_folder() {
  PWSTR raw = nullptr;
  std::filesystem::path result;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &raw)) && raw) {
    result = std::filesystem::path(raw) / "Vantrel";
  }
  // Outside the success branch because the caller owns the buffer whatever the call returned.
  if (raw) CoTaskMemFree(raw);
  return result;
}

// The lists are fixed and nothing checks that a file exists, so a caller must expect missing ones.
std::vector<FontCandidate> lettering_fallback_candidates(FallbackScript script) {
  // Face 0 of each file, collections included.
  switch (script) {
    case FallbackScript::Chinese:
      return {{"C:\\Windows\\Fonts\\msyhbd.ttc", 0}, {"C:\\Windows\\Fonts\\msyh.ttc", 0},
              {"C:\\Windows\\Fonts\\simhei.ttf", 0}, {"C:\\Windows\\Fonts\\Dengb.ttf", 0},
              {"C:\\Windows\\Fonts\\Deng.ttf", 0},   {"C:\\Windows\\Fonts\\simsun.ttc", 0}};
    case FallbackScript::Japanese:
      return {{"C:\\Windows\\Fonts\\YuGothB.ttc", 0}, {"C:\\Windows\\Fonts\\meiryob.ttc", 0}};
    case FallbackScript::Korean:
      return {{"C:\\Windows\\Fonts\\malgunbd.ttf", 0}, {"C:\\Windows\\Fonts\\malgun.ttf", 0}};
  }
  return {};
}

std::vector<FontCandidate> interface_cjk_candidates() {
  return {{"C:\\Windows\\Fonts\\msyh.ttc", 0}, {"C:\\Windows\\Fonts\\simhei.ttf", 0}};
}

std::vector<FontCandidate> interface_symbol_candidates() {
  return {{"C:\\Windows\\Fonts\\seguisym.ttf", 0}};
}

}  // namespace vantrel::platform
