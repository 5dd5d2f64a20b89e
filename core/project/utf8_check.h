// Strict UTF-8 validation (no overlong forms, surrogates or values past U+10FFFF)
// for entry texts and file names.
#pragma once

#include <string_view>

namespace vantrel {

bool is_valid_utf8(std::string_view text);

}  // namespace vantrel
