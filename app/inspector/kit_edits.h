// The inspector widget kit without a window: its size rules, swatch lists and
// combo tables, and the edits its self-contained widgets make. The ImGui side
// (app/ui/inspector_kit.h) draws the widgets and calls these on a change.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/inspector/inspector_requests.h"
#include "model/enums.h"
#include "model/records.h"

namespace vantrel {

// An element "has a photo" when it holds image bytes.
inline bool has_photo(const ComicElement& element) { return element.imageData.has_value(); }

// ---- Sizes
// A chip's label: 11.5 points up to 11 characters (code points), 10.5 beyond.
float chip_text_points(std::string_view text);
// Number of Unicode code points of a UTF-8 text.
std::size_t code_point_count(std::string_view text);
// The first `n` code points of a UTF-8 text, as they stand.
std::string first_code_points(std::string_view text, std::size_t n);

// ---- Colours
// What the colour picker writes: "#" and three upper-case byte pairs (alpha dropped).
std::string hex_from_picker(std::uint8_t r, std::uint8_t g, std::uint8_t b);

using SwatchList = std::array<std::string_view, 4>;
inline constexpr SwatchList kFillSwatches{"#FFFFFF", "#FFE064", "#FF6B57", "#155BD0"};
inline constexpr SwatchList kGradientEndSwatches{"#FF9F1C", "#D62828", "#0347AA", "#A8CAFF"};
inline constexpr SwatchList kStrokeSwatches{"#1F2328", "#FFFFFF", "#155BD0", "#D62828"};
inline constexpr SwatchList kTextInkSwatches{"#10131D", "#FFFFFF", "#D62828", "#155BD0"};
inline constexpr SwatchList kPaperSwatches{"#FFFDF9", "#FFFFFF", "#FF9F1C", "#1F2328"};
inline constexpr SwatchList kPageGradientEndSwatches{"#ED302D", "#EDF2F7", "#155BD0", "#101216"};

// ---- Numbers
// A typed or dragged value made safe to store: non-finite values are refused
// (nullopt), finite ones clamped to [lo, hi].
std::optional<double> clamped_value(double value, double lo, double hi);

// A slider's or field's range, and the value it shows for an absent key.
struct ValueRange {
  double min = 0.0;
  double max = 1.0;
};
// What a slider row or field card shows: the working value and its range.
struct SliderView {
  double value = 0.0;
  ValueRange range;
};
// The working value shown for an optional key: the key, or its stand-by value.
inline SliderView slider_view(std::optional<double> key, double standby, ValueRange range) {
  return {key.value_or(standby), range};
}
// Stores a slider's or field's value (clamped; a non-finite value is refused and
// nothing changes), then snapshot and `changed`. True when stored.
bool store_value(double& target, double value, ValueRange range, EditSession& session);
bool store_value(std::optional<double>& target, double value, ValueRange range, EditSession& session);
// A colour row's change: the new text, then snapshot and `changed`.
void store_colour(std::string& target, std::string value, EditSession& session);

// ---- Combo boxes: entry texts by enumeration code, and the popup's order.
struct ComboTable {
  const char* id;                          // the fixed id text, e.g. "panel_pat_cb"
  std::span<const char* const> texts;      // by code
  std::span<const std::uint8_t> popup;     // codes offered, in popup order
};
const ComboTable& panel_pattern_table();
const ComboTable& line_style_table();
const ComboTable& comic_filter_table();
const ComboTable& page_texture_table();

// The shown text for an optional value (absent shows the first entry).
template <class E>
const char* combo_text(const ComboTable& table, std::optional<E> value) {
  auto code = static_cast<std::size_t>(value.value_or(static_cast<E>(0)));
  return code < table.texts.size() ? table.texts[code] : table.texts[0];
}

// A pick writes the value (absent becomes present), then snapshot and `changed`.
template <class E>
void choose_combo_entry(std::optional<E>& target, E value, EditSession& session) {
  target = value;
  session.commit();
}

// ---- Self-contained editors (each stores the snapshot and sets `changed`)
// The artwork an edit gives an element without one (a toggle, a shape chip, the
// link combo, the Text Ink row): the kind's own outline (box for a caption,
// headline for lettering, oval for the others) and the ink the text is drawn in
// now, so that switching on a shadow or a gradient keeps the text's colour.
ComicArtwork artwork_for_edit(const ComicElement& element);

inline constexpr std::string_view kGradientOnHex = "#FF9F1C";
inline constexpr std::string_view kPageGradientOnHex = "#ED302D";

// On when the element has an artwork with a gradient end.
bool gradient_shown_on(const ComicElement& element);
void set_gradient(ComicElement& element, bool on, EditSession& session);
// On when the artwork's shadow is set (off without an artwork).
bool shadow_shown_on(const ComicElement& element);
void set_shadow(ComicElement& element, bool on, EditSession& session);
void set_flag(std::optional<bool>& flag, bool on, EditSession& session);
void set_page_gradient(ComicPage& page, bool on, EditSession& session);
void set_page_name(ComicPage& page, std::string name, EditSession& session);

inline constexpr double kRotationMin = -180.0, kRotationMax = 180.0;
inline constexpr float kRotationSpeed = 0.5f;
// Writes a clamped rotation; a non-finite value is refused (nothing changes).
void set_rotation(ComicElement& element, double degrees, EditSession& session);

// The balloon-tails list works on `tails` (resolve_balloon_tails of the element).
// Remove drops the last tail; Add appends a new tail below the balloon. Both
// store the whole list as the element's balloonTails.
// Add stops at the number of tails a balloon is drawn with.
bool tail_can_be_added(const std::vector<ComicBalloonTail>& tails);
void remove_last_tail(ComicElement& element, std::vector<ComicBalloonTail> tails, EditSession& session);
void add_tail(ComicElement& element, std::vector<ComicBalloonTail> tails, EditSession& session);

// The bridge combo's pick: no link (nullopt) or a candidate's id.
void choose_bridge(ComicElement& element, std::optional<ElementId> target, EditSession& session);

}  // namespace vantrel
