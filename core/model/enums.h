// The nine closed enumerations of the document: code order (binding: other
// tables are indexed by the code), JSON names, and the debug names that the
// canvas prints into texture-cache keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel {

// Codes count from 0 in the order written, and the name lists below follow that order. Putting a
// value in the middle shifts the codes of all later ones, so the name must go to the same place in
// its list.
enum class ElementKind : std::uint8_t { Panel, Balloon, Caption, Lettering, Image, Sticker };
enum class BalloonShape : std::uint8_t { Oval, Rounded, Rough, Thought, Burst, Impact, Box, Slant, Cut, Headline };
enum class TailStyle : std::uint8_t { Pointed, Curved, Lightning, Dots };
enum class StrokeStyle : std::uint8_t {
  Clean, Rough, Dashed, Dotted, DoubleLine, Marker, Brush, DryBrush, Scratch, Pencil, Ink
};
// None is a texture value of its own and differs from an absent optional.
enum class PageTexture : std::uint8_t { None, Newsprint, Grunge, Halftone, RadialSwirl };
// Halftone is also a value of PageTexture and ImageFilter, with other codes there; a name has a
// code only within its own enum.
enum class FillPattern : std::uint8_t { None, Halftone, Speedlines, Crosshatch, Paper };
enum class ImageContentMode : std::uint8_t { Fill, Fit };
enum class LetteringMode : std::uint8_t { Block, Multiline, Path };
enum class ImageFilter : std::uint8_t {
  None, Comic, Noir, Process, Posterize, LineArt, Halftone, DotScreen, Sepia, Chrome,
  Instant, Tonal, Bloom, Gloom, Pixellate, Crystallize, EdgeWork, Vignette
};

// JSON names in code order, and the struct-like name used in reader messages.
template <class E>
struct EnumInfo;

// Makes the name table of one enum. The temporary list serves only to count the names at compile
// time, so the array size is never written by hand. The general template has no body, so an enum
// without such a table does not compile when its names are asked for.
#define VANTREL_ENUM_INFO(E, ...)                                                   \
  template <>                                                                       \
  struct EnumInfo<E> {                                                              \
    static constexpr std::array<std::string_view, std::initializer_list<const char*>{__VA_ARGS__}.size()> names{ \
        __VA_ARGS__};                                                               \
  };

VANTREL_ENUM_INFO(ElementKind, "panel", "balloon", "caption", "lettering", "image", "sticker")
VANTREL_ENUM_INFO(BalloonShape, "oval", "rounded", "rough", "thought", "burst", "impact", "box", "slant", "cut",
                  "headline")
VANTREL_ENUM_INFO(TailStyle, "pointed", "curved", "lightning", "dots")
VANTREL_ENUM_INFO(StrokeStyle, "clean", "rough", "dashed", "dotted", "doubleLine", "marker", "brush", "dryBrush",
                  "scratch", "pencil", "ink")
VANTREL_ENUM_INFO(PageTexture, "none", "newsprint", "grunge", "halftone", "radialSwirl")
VANTREL_ENUM_INFO(FillPattern, "none", "halftone", "speedlines", "crosshatch", "paper")
VANTREL_ENUM_INFO(ImageContentMode, "fill", "fit")
VANTREL_ENUM_INFO(LetteringMode, "block", "multiline", "path")
VANTREL_ENUM_INFO(ImageFilter, "none", "comic", "noir", "process", "posterize", "lineArt", "halftone", "dotScreen",
                  "sepia", "chrome", "instant", "tonal", "bloom", "gloom", "pixellate", "crystallize", "edgeWork",
                  "vignette")
#undef VANTREL_ENUM_INFO

static_assert(EnumInfo<ElementKind>::names.size() == 6);
// These checks stop the build when a list gains or loses a name, but they cannot see two names in
// the wrong order.
static_assert(EnumInfo<BalloonShape>::names.size() == 10);
static_assert(EnumInfo<TailStyle>::names.size() == 4);
static_assert(EnumInfo<StrokeStyle>::names.size() == 11);
static_assert(EnumInfo<PageTexture>::names.size() == 5);
static_assert(EnumInfo<FillPattern>::names.size() == 5);
static_assert(EnumInfo<ImageContentMode>::names.size() == 2);
static_assert(EnumInfo<LetteringMode>::names.size() == 3);
static_assert(EnumInfo<ImageFilter>::names.size() == 18);

// Codes run from 0 to one less than this count.
template <class E>
constexpr std::size_t enum_count() {
  return EnumInfo<E>::names.size();
}

// Uses the code as index without a range check, so the value must be one of the listed ones: for
// TailStyle, code 3 gives "dots", and code 4 would read past the table.
template <class E>
constexpr std::string_view enum_json_name(E value) {
  return EnumInfo<E>::names[static_cast<std::size_t>(value)];
}

// The code whose JSON name equals the text exactly (case-sensitive).
template <class E>
constexpr std::optional<E> enum_from_json_name(std::string_view text) {
  // The place of the match is the code: "curved" matches at 1 and gives TailStyle::Curved, while
  // "Curved" matches nothing.
  for (std::size_t i = 0; i < EnumInfo<E>::names.size(); ++i)
    if (EnumInfo<E>::names[i] == text) return static_cast<E>(i);
  // An unknown name yields no value rather than a default, which leaves the choice to the caller.
  return std::nullopt;
}

// Debug names: the JSON name with its first letter in upper case.
std::string format_image_filter_debug(ImageFilter filter);
std::string format_page_texture_debug(PageTexture texture);
// "None" when absent, otherwise "Some(" debug name ")".
std::string format_page_texture_option_debug(std::optional<PageTexture> texture);

}  // namespace vantrel
