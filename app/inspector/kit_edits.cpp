/*
 * Measures label text, range-checks numbers and applies single-control edits, all in one shape:
 * the value goes into the live element or page, then EditSession::commit records the undo snapshot
 * and the changed flag. Numbers pass through store_value, so a refused one touches neither
 * document nor session. Edits to an artwork field first make sure the element has an artwork,
 * built by artwork_for_edit when absent. The combo tables keep texts by enumeration code apart
 * from the order the popup offers.
 */
#include "app/inspector/kit_edits.h"

#include <algorithm>
#include <cmath>

#include "render/element_renderer.h"
#include "render/geometry/element_geometry.h"
#include "util/utf8.h"

namespace vantrel {

namespace {

constexpr std::size_t kChipLongText = 11;  // characters beyond which a chip's label shrinks

constexpr const char* kPatternTexts[] = {"None", "Halftone Dots", "Speed Lines", "Crosshatch", "Comic Paper"};
constexpr std::uint8_t kPatternPopup[] = {0, 1, 2, 3, 4};
constexpr const char* kLineTexts[] = {"Clean", "Rough",  "Dashed",    "Dotted",  "Double Line", "Marker",
                                      "Brush", "Dry Brush", "Scratch", "Pencil", "Ink"};
// Every stored style has a text; only the first five are offered.
constexpr std::uint8_t kLinePopup[] = {0, 1, 2, 3, 4};
constexpr const char* kFilterTexts[] = {
    "Original",     "Comic Ink",   "Noir",         "Retro Process", "Poster Color", "Line Art",
    "Color Halftone", "Dot Screen", "Sepia Story", "Chrome Pop",    "Instant Camera", "Tonal Ink",
    "Dream Bloom",  "Drama Gloom", "Pixel Hero",   "Crystal Mosaic", "Etched Lines", "Spotlight Vignette"};
constexpr std::uint8_t kFilterPopup[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr const char* kTextureTexts[] = {"Solid Paper", "Newsprint", "Grunge Stone", "Halftone Pop", "Radial Swirl"};
// Codes in popup order, so the list reads Solid Paper, Halftone Pop, Newsprint, Grunge Stone,
// Radial Swirl while stored codes stay as they are.
constexpr std::uint8_t kTexturePopup[] = {0, 3, 1, 2, 4};

// combo_text indexes these texts by enumeration code, so a new enumerator without a text stops the
// build here. Only the counts are checked; the order must be kept in step by hand.
static_assert(std::size(kPatternTexts) == enum_count<FillPattern>());
static_assert(std::size(kLineTexts) == enum_count<StrokeStyle>());
static_assert(std::size(kFilterTexts) == enum_count<ImageFilter>());
static_assert(std::size(kTextureTexts) == enum_count<PageTexture>());

// Tips of added tails: below the balloon, each further one a little lower.
constexpr double kAddedTipX = 0.65, kAddedTipY = 1.35, kAddedTipStep = 0.12;

// `fresh` is used only when the element has no artwork; an existing one is kept whole. The
// reference points into the element, so it must not outlive a reset of that artwork.
ComicArtwork& ensure_artwork(ComicElement& element, const ComicArtwork& fresh) {
  if (!element.artwork) element.artwork = fresh;
  return *element.artwork;
}

}  // namespace

// Steps from one code point to the next by the byte length utf8_decode leaves in `len`; the
// decoded value itself is not needed. A two-byte letter followed by "!" moves i through 0, 2 and 3
// and counts 2.
std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    std::size_t len = 1;
    utf8_decode(text, i, len);
    i += len;
  }
  return count;
}

// The cut falls on a code point boundary, never inside a multi-byte character. With n at or above
// the text's count the whole text comes back.
std::string first_code_points(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < n; ++count) {
    std::size_t len = 1;
    utf8_decode(text, i, len);
    i += len;
  }
  return std::string(text.substr(0, i));
}

// Counting code points rather than bytes matters for Chinese labels: four characters take 12 bytes
// but still get the larger size.
float chip_text_points(std::string_view text) { return code_point_count(text) > kChipLongText ? 10.5f : 11.5f; }

std::string hex_from_picker(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  // High four bits first, then the low four: 255, 159, 28 becomes "#FF9F1C".
  for (std::uint8_t c : {r, g, b}) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::optional<double> clamped_value(double value, double lo, double hi) {
  // Must come before the clamp: NaN compares false with both bounds, so std::clamp would hand it
  // back unchanged, and an infinity would turn into a bound.
  if (!std::isfinite(value)) return std::nullopt;
  return std::clamp(value, lo, hi);
}

bool store_value(double& target, double value, ValueRange range, EditSession& session) {
  auto v = clamped_value(value, range.min, range.max);
  if (!v) return false;
  target = *v;
  session.commit();
  return true;
}

// Works on a local copy, so a refused value leaves an absent key absent. The 0.0 is only a
// placeholder and is never stored, because a successful inner call overwrites it.
bool store_value(std::optional<double>& target, double value, ValueRange range, EditSession& session) {
  double stored = target.value_or(0.0);
  if (!store_value(stored, value, range, session)) return false;
  target = stored;
  return true;
}

void store_colour(std::string& target, std::string value, EditSession& session) {
  target = std::move(value);
  session.commit();
}

// Built on the first call and shared afterwards. The spans refer to the constant arrays above,
// which live as long as the program.
const ComboTable& panel_pattern_table() {
  static const ComboTable table{"panel_pat_cb", kPatternTexts, kPatternPopup};
  return table;
}
const ComboTable& line_style_table() {
  static const ComboTable table{"line_style_cb", kLineTexts, kLinePopup};
  return table;
}
const ComboTable& comic_filter_table() {
  static const ComboTable table{"comic_filter_cb", kFilterTexts, kFilterPopup};
  return table;
}
const ComboTable& page_texture_table() {
  static const ComboTable table{"page_tex_cb", kTextureTexts, kTexturePopup};
  return table;
}

// Returns a new artwork and leaves the element alone, so display code can also call it to learn
// which shape an edit would start from.
ComicArtwork artwork_for_edit(const ComicElement& element) {
  ComicArtwork art = ComicArtwork::make_default();
  if (element.kind == ElementKind::Caption) art.shape = BalloonShape::Box;
  if (element.kind == ElementKind::Lettering) art.shape = BalloonShape::Headline;
  art.textHex = text_ink_hex_without_artwork(element);
  return art;
}

bool gradient_shown_on(const ComicElement& element) {
  return element.artwork && element.artwork->gradientEndHex.has_value();
}

// Switching off drops the end colour, and switching on starts again from kGradientOnHex instead of
// an earlier pick. Either way an element without an artwork receives one.
void set_gradient(ComicElement& element, bool on, EditSession& session) {
  ComicArtwork& art = ensure_artwork(element, artwork_for_edit(element));
  if (on) art.gradientEndHex = std::string(kGradientOnHex);
  else art.gradientEndHex.reset();
  session.commit();
}

bool shadow_shown_on(const ComicElement& element) { return element.artwork && element.artwork->shadow; }

void set_shadow(ComicElement& element, bool on, EditSession& session) {
  // A caption or lettering keeps its own kind of outline (box, headline), not an oval.
  ensure_artwork(element, artwork_for_edit(element)).shadow = on;
  session.commit();
}

// Off is stored as a present false, not as an absent key.
void set_flag(std::optional<bool>& flag, bool on, EditSession& session) {
  flag = on;
  session.commit();
}

void set_page_gradient(ComicPage& page, bool on, EditSession& session) {
  if (on) page.backgroundGradientEndHex = std::string(kPageGradientOnHex);
  else page.backgroundGradientEndHex.reset();
  session.commit();
}

void set_page_name(ComicPage& page, std::string name, EditSession& session) {
  page.name = std::move(name);
  session.commit();
}

// Clamps and does not wrap: 200 degrees is stored as 180, not -160.
void set_rotation(ComicElement& element, double degrees, EditSession& session) {
  store_value(element.rotationDegrees, degrees, {kRotationMin, kRotationMax}, session);
}

bool tail_can_be_added(const std::vector<ComicBalloonTail>& tails) { return tails.size() < kMaxDrawnTails; }

// `tails` is the resolved list, so the edit stores every remaining tail on the element. An empty
// list returns before the commit and makes no undo step.
void remove_last_tail(ComicElement& element, std::vector<ComicBalloonTail> tails, EditSession& session) {
  if (tails.empty()) return;
  tails.pop_back();
  element.balloonTails = std::move(tails);
  session.commit();
}

void add_tail(ComicElement& element, std::vector<ComicBalloonTail> tails, EditSession& session) {
  // A tail past the ones the renderer draws would be a handle without a tail.
  if (!tail_can_be_added(tails)) return;
  ComicBalloonTail tail = ComicBalloonTail::create();
  // Uses the count before the append: the first tail gets y 1.35, a second 1.47. The x stays the
  // same.
  tail.tip = CanvasPoint{kAddedTipX, kAddedTipY + kAddedTipStep * static_cast<double>(tails.size())};
  tails.push_back(std::move(tail));
  element.balloonTails = std::move(tails);
  session.commit();
}

// Choosing no link is an edit as well: it writes nullopt and commits, creating the artwork if
// there was none.
void choose_bridge(ComicElement& element, std::optional<ElementId> target, EditSession& session) {
  ensure_artwork(element, artwork_for_edit(element)).nextBalloonId = target;
  session.commit();
}

}  // namespace vantrel
