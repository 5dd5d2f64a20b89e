/*
 * Derives debug names from the JSON names, so renaming a JSON name changes the debug text too.
 */
#include "model/enums.h"

namespace vantrel {
namespace {

// Only the first letter changes, so "lineArt" becomes "LineArt".
std::string capitalised(std::string_view name) {
  std::string out(name);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

}  // namespace

std::string format_image_filter_debug(ImageFilter filter) { return capitalised(enum_json_name(filter)); }

std::string format_page_texture_debug(PageTexture texture) { return capitalised(enum_json_name(texture)); }

std::string format_page_texture_option_debug(std::optional<PageTexture> texture) {
  if (!texture) return "None";
  // A present PageTexture::None gives "Some(None)", an absent one "None".
  return "Some(" + format_page_texture_debug(*texture) + ")";
}

}  // namespace vantrel
