// Checks that the characters beyond Latin-1 of interface texts are in the
// interface's glyph list, so the atlas draws them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/interface_fonts.h"
#include "util/utf8.h"

namespace vantrel::test {

inline void expect_in_glyph_list(const std::vector<std::string>& texts) {
  std::string_view known = ui::interface_glyph_text();
  for (const std::string& text : texts) {
    for (std::size_t i = 0; i < text.size();) {
      std::size_t len = 1;
      char32_t cp = utf8_decode(text, i, len);
      if (cp >= 0x100) {
        EXPECT_NE(known.find(text.substr(i, len)), std::string_view::npos) << text;
      }
      i += len;
    }
  }
}

}  // namespace vantrel::test
