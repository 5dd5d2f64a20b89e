// Small helpers shared by the view data of the bars and windows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// The English or the Chinese form of an interface text.
inline const char* pick_text(bool chinese, const char* en, const char* zh) { return chinese ? zh : en; }

// `pattern` with its one "{}" replaced by `value`.
inline std::string fill_in(std::string_view pattern, std::string_view value) {
  std::string out(pattern);
  if (std::size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, value);
  return out;
}

}  // namespace vantrel
