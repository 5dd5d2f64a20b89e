/*
 * Draws the inspector's cards, rows, buttons, number fields, colour rows and tab strip in ImGui's
 * immediate mode. Sizes are mostly constants in unscaled points, multiplied by kit_scale when
 * used. Reporting widgets write to a value passed by reference and return whether it changed,
 * while the self-contained editors hand a change to a setter with the edit session. Open cards sit
 * on a shared stack that kit_avail_width reads, so rows inside a card align to its inner edge;
 * each begin_section_card therefore needs its end_section_card. Probe calls follow their widget
 * directly, because they record the last ImGui item.
 */
#include "app/ui/inspector_kit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/ui/e2e_probe.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/visuals.h"
#include "app/ui/widgets.h"
#include "model/color.h"

namespace vantrel::ui {

namespace {

constexpr float kBodyPoints = kDefaultTextPoints;  // the measure of the scale

// Section card
constexpr float kCardMarginX = 10.0f, kCardMarginY = 9.0f, kCardRounding = 10.0f, kCardGapAfter = 8.0f;
constexpr float kCardTitleGap = 2.0f, kCardItemSpacing = 6.0f;
// Chips and buttons
constexpr float kChipRounding = 7.0f, kChipStroke = 1.0f, kChipSelectedStroke = 1.2f;
// Field card
constexpr float kFieldMarginX = 7.0f, kFieldMarginY = 4.0f, kFieldRounding = 7.0f;
// Slider row
constexpr float kSliderRowWidth = 168.0f, kSliderRailWidth = 108.0f, kSliderGap = 4.0f;
// Colour row
constexpr float kColourGap = 4.0f, kHexFieldWidth = 60.0f, kSwatchSize = 15.0f, kSwatchRounding = 4.0f;
// Others
constexpr float kComboWidth = 138.0f, kRotationFieldWidth = 86.0f, kPageNameWidth = 142.0f;
constexpr float kTabHeight = 24.0f, kTabFrameMargin = 3.0f, kTabFrameRounding = 9.0f;

// What begin_section_card measures and end_section_card needs to paint the card, once the body has
// shown how tall it is.
struct CardFrame {
  ImVec2 start;
  PaletteColor fill, border;
  float width = 0.0f;
  float inner_right = 0.0f;  // screen x of the body's right edge
};
std::vector<CardFrame> g_cards;  // open section cards (not nested in practice)

ImU32 colour_u32(PaletteColor c, float alpha = 1.0f) { return ImGui::GetColorU32(to_imvec(c, alpha)); }

// Ignores the colour's own alpha and paints it opaque; GetColorU32 still applies the style's
// global alpha.
ImU32 colour_u32(Rgba8 c) { return ImGui::GetColorU32(IM_COL32(c.r, c.g, c.b, 255)); }

std::uint8_t picker_byte(float f) {
  // A NaN would pass through clamp, and lround has no defined result for it. Otherwise the nearest
  // byte is taken: 0.5 gives 127.5, which rounds to 128.
  if (!std::isfinite(f)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}

// The number format of a range: fewer decimals for wider ranges.
const char* range_format(ValueRange range) {
  // A range of 0 to 1 shows 0.50, 0 to 40 shows 12.5 and 0 to 100 shows 50.
  double span = range.max - range.min;
  if (span <= 2.5) return "%.2f";
  if (span <= 40.0) return "%.1f";
  return "%.0f";
}

// A format text: the number, then the suffix with any '%' doubled.
std::string format_with_suffix(const char* number, const char* suffix) {
  // With "%.0f" and the suffix "%" the result is "%.0f%%", which prints 50 as "50%"; a single '%'
  // would start another conversion. A null suffix adds nothing.
  std::string out = number;
  for (const char* c = suffix; c && *c; ++c) {
    out += *c;
    if (*c == '%') out += '%';
  }
  return out;
}

// The shown part of a label (before any "##" id suffix).
std::string_view visible_label(const char* text) {
  // Without "##" find returns npos and substr keeps the whole text. The view points into `text`
  // and lives no longer than it does.
  std::string_view v(text);
  return v.substr(0, v.find("##"));
}

// A widget's probe name: the prefix and its id in lower case.
std::string probe_name(const char* prefix, const char* id) {
  std::string name = prefix;
  // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
  // may hold.
  for (const char* c = id; *c; ++c) name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return name;
}

float chip_width(const char* text) {
  // The font is chosen as in show_chip_button and pushed before measuring, since CalcTextSize uses
  // the current font.
  ImGui::PushFont(kit_font(chip_text_points(visible_label(text)), true));
  float w = ImGui::CalcTextSize(text).x + ImGui::GetStyle().FramePadding.x * 2.0f;
  ImGui::PopFont();
  return w;
}

// ImGui's drag field waits for a few pixels before it moves and then counts
// only the movement after them. A drag here follows the pointer exactly: the
// value at the press plus the pointer's travel since the press times the speed.
struct ExactDrag {
  // The field the press belongs to. ImGui has one active item at a time, so a single record serves
  // all drag fields.
  ImGuiID id = 0;
  double start = 0.0;
};
ExactDrag g_drag;

bool drag_field(const char* id, double& value, float speed, ValueRange range, const char* format) {
  // Taken before DragScalar, which may already write to the value in this frame.
  const double prior = value;
  const ImGuiID item = ImGui::GetID(id);
  bool changed = ImGui::DragScalar(id, ImGuiDataType_Double, &value, speed, &range.min, &range.max, format,
                                   ImGuiSliderFlags_AlwaysClamp);
  const ImGuiIO& io = ImGui::GetIO();
  if (ImGui::IsItemActivated()) g_drag = {item, prior};
  // While typing (Ctrl+click, double-click) no button is down: the typed value stands.
  if (ImGui::IsItemActive() && io.MouseDown[0] && g_drag.id == item && std::isfinite(g_drag.start)) {
    // Travel is counted in unscaled points: at scale 2 and speed 0.5, 40 pixels are 20 points and
    // add 10 to the start. As it is always measured from the press, a pointer that overshoots the
    // range and comes back finds the same values again.
    double travel = static_cast<double>(io.MousePos.x - io.MouseClickedPos[0].x) / kit_scale();
    double exact = std::clamp(g_drag.start + travel * static_cast<double>(speed), range.min, range.max);
    if (std::isfinite(exact) && exact != value) {
      value = exact;
      // Replaces DragScalar's report, which spoke of its own value: if the exact value equals the
      // one before this frame, nothing has changed.
      changed = exact != prior;
    }
  }
  return changed;
}

}  // namespace

// Inside a card the width runs from the cursor to the card's inner edge and is 0 beyond it.
// ImGui's own region is not narrowed by the card's group, so it would reach past the card's
// margin.
float kit_avail_width() {
  float x = ImGui::GetCursorScreenPos().x;
  if (g_cards.empty()) return ImGui::GetContentRegionAvail().x;
  return std::max(0.0f, g_cards.back().inner_right - x);
}

float kit_scale() {
  // A body font of twice kBodyPoints gives a scale of 2; without a body font the scale is 1.
  const ImFont* body = interface_fonts().body;
  return body ? body->FontSize / kBodyPoints : 1.0f;
}

// Picks among the loaded fonts by nominal size, within 0.01, and scales nothing. A size with no
// font of its own falls back to the body font of that weight; the two weights have different
// sizes, so 11.0 has a font in the regular weight but gives plain bold when strong.
ImFont* kit_font(float points, bool strong) {
  const InterfaceFonts& f = interface_fonts();
  auto near = [&](float v) { return std::fabs(points - v) < 0.01f; };
  if (strong) {
    if (near(10.5f)) return f.bold_tiny;
    if (near(11.5f)) return f.bold_small;
    if (near(12.0f)) return f.bold_label;
    if (near(15.5f)) return f.bold_title;
    return f.bold;
  }
  if (near(10.5f)) return f.tiny;
  if (near(11.0f)) return f.field_label;
  if (near(11.5f)) return f.small;
  if (near(12.0f)) return f.label;
  return f.body;
}

// ---- Section card

void begin_section_card(const ThemePalette& palette, const char* title) {
  const float s = kit_scale();
  const ImGuiStyle& style = ImGui::GetStyle();
  ImGui::PushFont(kit_font(10.5f, true));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(palette.weak_text));
  ImGui::TextUnformatted(title);
  ImGui::PopStyleColor();
  ImGui::PopFont();
  // The title has already moved the cursor down by the item spacing; taking that back leaves
  // exactly the title gap.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() - style.ItemSpacing.y + kCardTitleGap * s);

  CardFrame frame;
  frame.start = ImGui::GetCursorScreenPos();
  frame.width = ImGui::GetContentRegionAvail().x;
  frame.fill = palette.card;
  frame.border = palette.border;
  // The body's right edge is the card's inner edge: right-aligned rows and
  // full-width widgets measure from it (kit_avail_width).
  frame.inner_right = frame.start.x + frame.width - kCardMarginX * s;
  // Pushed before the body is laid out, so that kit_avail_width measures from this card.
  g_cards.push_back(frame);

  // The background can be painted only when the body's height is known, yet must lie beneath it.
  // So the body goes to channel 1 and end_section_card fills channel 0; the window's draw list
  // stays split in between.
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->ChannelsSplit(2);
  dl->ChannelsSetCurrent(1);
  ImGui::SetCursorScreenPos(ImVec2(frame.start.x + kCardMarginX * s, frame.start.y + kCardMarginY * s));
  // The group keeps new lines at the card's left margin and makes the whole body one item, whose
  // rectangle end_section_card reads.
  ImGui::BeginGroup();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(style.ItemSpacing.x, kCardItemSpacing * s));
}

// Clears this stack alone: ImGui's groups, style variables and draw channels are not touched.
void discard_open_section_cards() { g_cards.clear(); }

void end_section_card() {
  const float s = kit_scale();
  // Undoes begin_section_card in reverse order: the spacing was pushed inside the group.
  ImGui::PopStyleVar();
  ImGui::EndGroup();
  IM_ASSERT(!g_cards.empty() && "end_section_card without begin_section_card");
  CardFrame frame = g_cards.back();
  g_cards.pop_back();
  // The last item is now the group, so this is the lower edge of the whole body plus the margin.
  float bottom = ImGui::GetItemRectMax().y + kCardMarginY * s;

  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Merging puts channel 0 before channel 1, so the fill added last is still drawn behind the
  // body.
  dl->ChannelsSetCurrent(0);
  ImVec2 max(frame.start.x + frame.width, bottom);
  dl->AddRectFilled(frame.start, max, colour_u32(frame.fill), kCardRounding * s);
  dl->AddRect(frame.start, max, colour_u32(frame.border), kCardRounding * s, 0, 1.0f * s);
  dl->ChannelsMerge();
  ImGui::SetCursorScreenPos(ImVec2(frame.start.x, bottom));
  // Claims the card's width in the layout and makes up the gap after it. ImGui adds its item
  // spacing by itself: with a spacing of 4 at scale 1 the dummy is 4 high, and the gap comes to 8.
  ImGui::Dummy(ImVec2(frame.width, std::max(0.0f, kCardGapAfter * s - ImGui::GetStyle().ItemSpacing.y)));
}


void weak_label(const ThemePalette& palette, const char* text, float points) {
  ImGui::PushFont(kit_font(points, false));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(palette.weak_text));
  // A wrap position of 0 means the end of the window's content region; a negative one would turn
  // wrapping off.
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

// ---- Rows

void labeled_row(const ThemePalette& palette, const char* label, float control_width, float label_points) {
  ImGui::AlignTextToFramePadding();
  ImGui::PushFont(kit_font(label_points, false));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(palette.weak_text));
  ImGui::TextUnformatted(label);
  ImGui::PopStyleColor();
  ImGui::PopFont();
  ImGui::SameLine();
  float x = ImGui::GetCursorPosX();
  // Right-aligns the control that follows: with 200 pixels left and a control of 168 the cursor
  // moves 32 to the right. If the label leaves too little room, the control starts right after it.
  // control_width is in scaled pixels, as the width functions here return it.
  ImGui::SetCursorPosX(std::max(x, x + kit_avail_width() - control_width));
}

// Divides the available width into equal columns with a gap between neighbours: 200 wide with gaps
// of 8 and three columns gives (200 - 16) / 3, about 61.3 each. A count below 1 is taken as 1,
// which also keeps the division valid. Build it where the row starts, since the origin is the
// cursor's position at that moment.
ColumnRow::ColumnRow(int n) : n_(std::max(n, 1)) {
  x0_ = ImGui::GetCursorPosX();
  gap_ = ImGui::GetStyle().ItemSpacing.x;
  width_ = std::max(1.0f, (kit_avail_width() - gap_ * static_cast<float>(n_ - 1)) / static_cast<float>(n_));
}

// Moves to column i and returns its width. Column 0 stays where the cursor is, and later ones
// continue the last item's line, so call it in order, just before drawing each column.
float ColumnRow::column(int i) {
  if (i > 0) {
    // SameLine(x) would measure from the enclosing group; place the column directly.
    ImGui::SameLine();
    ImGui::SetCursorPosX(x0_ + static_cast<float>(i) * (width_ + gap_));
  }
  return width_;
}

// ---- Buttons

bool show_chip_button(const ThemePalette& palette, bool selected, const char* text, ImVec2 size) {
  // `selected` changes only colours and border; the caller holds the state and acts on the
  // returned click. The pop counts below must match the pushes.
  const float s = kit_scale();
  ImGui::PushFont(kit_font(chip_text_points(visible_label(text)), true));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(selected ? palette.accent : palette.text));
  ImGui::PushStyleColor(ImGuiCol_Button, to_imvec(selected ? palette.accent_soft : palette.panel));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec(palette.accent_soft));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec(palette.accent_soft));
  ImGui::PushStyleColor(ImGuiCol_Border, to_imvec(selected ? palette.accent : palette.border));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kChipRounding * s);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, (selected ? kChipSelectedStroke : kChipStroke) * s);
  bool clicked = ImGui::Button(text, size);
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(5);
  ImGui::PopFont();
  return clicked;
}

bool danger_button(const ThemePalette& palette, const char* text, ImVec2 size, float points) {
  const float s = kit_scale();
  ImGui::PushFont(kit_font(points, true));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
  ImGui::PushStyleColor(ImGuiCol_Button, to_imvec(palette.danger));
  // Hover and press use the same colour at 85 and 70 percent opacity, so the background shows
  // through.
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec(palette.danger, 0.85f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec(palette.danger, 0.7f));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kChipRounding * s);
  bool clicked = ImGui::Button(text, size);
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(4);
  ImGui::PopFont();
  return clicked;
}

bool selectable_text(const char* id, const std::string& text, bool selected) {
  // The text is painted over the entry instead of being its label, so a "##" in it is neither
  // hidden nor made part of the id. The id itself should start with "##", or ImGui would draw it
  // too.
  const char* begin = text.data();
  const char* end = begin + text.size();
  ImVec2 size = ImGui::CalcTextSize(begin, end, false);
  ImVec2 pos = ImGui::GetCursorScreenPos();
  // As tall as the text (a line break kept in the text gets its own line) and,
  // like every menu entry, as wide as the menu.
  bool clicked = ImGui::Selectable(id, selected, 0, ImVec2(0.0f, size.y));
  ImGui::GetWindowDrawList()->AddText(pos, ImGui::GetColorU32(ImGuiCol_Text), begin, end);
  return clicked;
}

// ---- Reporting widgets

bool field_card(const ThemePalette& palette, const char* id, const char* label, double& value, ValueRange range,
                float speed, const char* suffix, float width) {
  const float s = kit_scale();
  ImGui::PushID(id);
  ImVec2 pos = ImGui::GetCursorScreenPos();
  float height = ImGui::GetFrameHeight() + 2.0f * kFieldMarginY * s;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImVec2 max(pos.x + width, pos.y + height);
  dl->AddRectFilled(pos, max, colour_u32(palette.panel), kFieldRounding * s);
  dl->AddRect(pos, max, colour_u32(palette.border), kFieldRounding * s, 0, 1.0f * s);
  // The dummy claims the card's full size, then the cursor goes back to place the label and field
  // on top. The group thus takes up the whole card in the caller's layout.
  ImGui::BeginGroup();
  ImGui::Dummy(ImVec2(width, height));
  ImGui::SetCursorScreenPos(ImVec2(pos.x + kFieldMarginX * s, pos.y + kFieldMarginY * s));
  ImGui::AlignTextToFramePadding();
  ImGui::PushFont(kit_font(11.0f, false));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(palette.weak_text));
  ImGui::TextUnformatted(label);
  ImGui::PopStyleColor();
  ImGui::PopFont();
  ImGui::SameLine();
  float field_width = max.x - kFieldMarginX * s - ImGui::GetCursorScreenPos().x;
  // The field takes what the label leaves. The minimum of 1 matters because ImGui reads a width of
  // 0 as its default and a negative one as a distance from the right edge.
  ImGui::SetNextItemWidth(std::max(1.0f, field_width));
  std::string format = format_with_suffix(range_format(range), suffix);
  bool changed = drag_field("##value", value, speed, range, format.c_str());
  if (e2e_probe_enabled()) {
    // Must come before EndGroup, after which the last item would be the group and not the drag
    // field.
    std::string name = probe_name("inspector_field_", id);
    e2e_probe(name);
    e2e_probe_value(name + "_value", value);
  }
  ImGui::EndGroup();
  ImGui::PopID();
  return changed;
}

float slider_row_width() { return kSliderRowWidth * kit_scale(); }

bool slider_row(const ThemePalette& palette, const char* id, double& value, ValueRange range) {
  // Rail and number edit the same value, the rail first, so a move of the rail already shows in
  // the number in the same frame.
  const float s = kit_scale();
  ImGui::PushID(id);
  ImGui::SetNextItemWidth(kSliderRailWidth * s);
  // The rail shows no text; the number sits in its own field beside it.
  bool changed = ImGui::SliderScalar("##rail", ImGuiDataType_Double, &value, &range.min, &range.max, "",
                                     ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput);
  // A range whose ends are equal would divide by zero, so its rail gets no fill. The value 25 in 0
  // to 100 gives a fraction of 0.25.
  if (range.max > range.min)
    fill_slider_rail(palette, static_cast<float>((value - range.min) / (range.max - range.min)),
                     ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  if (e2e_probe_enabled()) e2e_probe(probe_name("inspector_slider_", id));
  ImGui::SameLine(0, kSliderGap * s);
  // What is left of the row: 168 - 108 - 4 = 56 points, so the whole row is as wide as
  // slider_row_width says.
  ImGui::SetNextItemWidth((kSliderRowWidth - kSliderRailWidth - kSliderGap) * s);
  // About 200 pixels of dragging cross the range: 0 to 100 moves by 0.5 a pixel.
  float speed = static_cast<float>((range.max - range.min) / 200.0);
  // `|=` draws the number field even when the rail has changed; a short-circuiting `||` would skip
  // it for that frame.
  changed |= ImGui::DragScalar("##number", ImGuiDataType_Double, &value, speed, &range.min, &range.max,
                               range_format(range), ImGuiSliderFlags_AlwaysClamp);
  if (e2e_probe_enabled()) {
    std::string name = probe_name("inspector_slider_", id);
    e2e_probe(name + "_number");
    e2e_probe_value(name + "_value", value);
  }
  ImGui::PopID();
  return changed;
}

float colour_row_width() {
  // The square picker button, the hex field and four swatches, each after a gap: the frame height
  // plus 64 + 4 * 19 = 140 points. colour_row draws as many swatches as its list holds, so the 4
  // must agree with the list's length.
  const float s = kit_scale();
  return ImGui::GetFrameHeight() + (kColourGap + kHexFieldWidth) * s + 4.0f * (kColourGap + kSwatchSize) * s;
}

bool colour_row(const char* id, const SwatchList& swatches, const ThemePalette& palette, std::string& target) {
  const float s = kit_scale();
  ImGui::PushID(id);
  // The gaps between items come from this spacing, so it must be the one colour_row_width counts
  // with.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kColourGap * s, ImGui::GetStyle().ItemSpacing.y));
  bool changed = false;
  const float line_y = ImGui::GetCursorPosY();
  Rgba8 c = parse_hex_color(target);
  float rgb[3] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
  // The button shows the text's colour with its alpha; the picker has no alpha
  // bar, since what it writes is always six digits.
  if (ImGui::ColorButton("##picker", ImVec4(rgb[0], rgb[1], rgb[2], c.a / 255.0f), ImGuiColorEditFlags_AlphaPreviewHalf))
    ImGui::OpenPopup("##picker_popup");
  // Runs under the same id stack as OpenPopup above; with another id pushed, the popup's id would
  // not match and it would not show.
  if (ImGui::BeginPopup("##picker_popup")) {
    if (ImGui::ColorPicker3("##picker_body", rgb, ImGuiColorEditFlags_NoSidePreview)) {
      target = hex_from_picker(picker_byte(rgb[0]), picker_byte(rgb[1]), picker_byte(rgb[2]));
      changed = true;
    }
    ImGui::EndPopup();
  }
  ImGui::SameLine();
  ImGui::SetNextItemWidth(kHexFieldWidth * s);
  ImGui::PushFont(interface_fonts().mono);
  changed |= typed_text_field("##hex", target);
  ImGui::PopFont();
  if (e2e_probe_enabled()) e2e_probe(probe_name("inspector_colour_", id) + "_hex");
  float frame_h = ImGui::GetFrameHeight();
  for (std::size_t i = 0; i < swatches.size(); ++i) {
    ImGui::SameLine();
    // Centres the swatch on the frame: a frame of 21 and a swatch of 15 at scale 1 put it 3 lower.
    // Counting from the row's top each time keeps the offsets from adding up.
    ImGui::SetCursorPosY(line_y + (frame_h - kSwatchSize * s) * 0.5f);
    // All swatches share the name "##swatch"; the index keeps their ids apart.
    ImGui::PushID(static_cast<int>(i));
    ImVec2 size(kSwatchSize * s, kSwatchSize * s);
    if (ImGui::InvisibleButton("##swatch", size)) {
      target = std::string(swatches[i]);
      changed = true;
    }
    if (e2e_probe_enabled()) e2e_probe(probe_name("inspector_colour_", id) + "_swatch" + std::to_string(i));
    ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // InvisibleButton draws nothing, so the colour is painted over its rectangle.
    dl->AddRectFilled(lo, hi, colour_u32(parse_hex_color(swatches[i])), kSwatchRounding * s);
    dl->AddRect(lo, hi, colour_u32(palette.border), kSwatchRounding * s, 0, 1.0f * s);
    focus_ring();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(swatches[i]).c_str());
    if (e2e_probe_enabled()) e2e_probe(probe_name("inspector_colour_", id) + "_swatch_" + std::to_string(i));
    ImGui::PopID();
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
  return changed;
}

// ---- Self-contained editors

float toggle_width() { return ImGui::GetFrameHeight(); }

void gradient_toggle(ComicElement& element, EditSession& session) {
  // The state is read afresh each frame into a local, and a click passes the new state to the
  // setter; the checkbox never writes to the element itself.
  bool on = gradient_shown_on(element);
  if (ImGui::Checkbox("##gradient", &on)) set_gradient(element, on, session);
}

void shadow_toggle(ComicElement& element, EditSession& session) {
  bool on = shadow_shown_on(element);
  if (ImGui::Checkbox("##shadow", &on)) set_shadow(element, on, session);
}

// The box displays `shown`, not the flag, which may be empty; the caller decides what an empty
// flag looks like.
void flag_toggle(const char* id, bool shown, std::optional<bool>& flag, EditSession& session) {
  bool on = shown;
  if (ImGui::Checkbox(id, &on)) set_flag(flag, on, session);
}

void page_gradient_toggle(ComicPage& page, EditSession& session) {
  // The page has no separate switch here: a gradient is on exactly when it has an end colour.
  bool on = page.backgroundGradientEndHex.has_value();
  if (ImGui::Checkbox("##page_gradient", &on)) set_page_gradient(page, on, session);
}

// Written directly, without a session, unlike the toggles above.
void edit_corners_toggle(bool& edit_corners) { ImGui::Checkbox("##edit_corners", &edit_corners); }

float rotation_field_width() { return kRotationFieldWidth * kit_scale(); }

void rotation_field(ComicElement& element, EditSession& session) {
  // The field edits a copy, so the element's rotation changes only through set_rotation.
  double value = element.rotationDegrees;
  ImGui::SetNextItemWidth(rotation_field_width());
  bool changed = drag_field("##rotation", value, kRotationSpeed, {kRotationMin, kRotationMax}, "%.1f°");
  if (e2e_probe_enabled()) e2e_probe("inspector_rotation");
  if (changed) set_rotation(element, value, session);
}

float page_name_field_width() { return kPageNameWidth * kit_scale(); }

void page_name_field(ComicPage& page, EditSession& session) {
  // Copied from the page each frame; an edit reaches the page only through set_page_name.
  std::string name = page.name;
  ImGui::SetNextItemWidth(page_name_field_width());
  if (typed_text_field("##page_name", name)) set_page_name(page, std::move(name), session);
  if (e2e_probe_enabled()) e2e_probe("inspector_page_name");
}

namespace {
const char* add_tail_text(bool zh) { return zh ? "+ 添加尾标" : "+ Add Tail"; }
const char* remove_tail_text(bool zh) { return zh ? "- 删除" : "- Remove"; }
}  // namespace

// Adds up the buttons balloon_tails_list will draw, counting Remove and its gap only when there
// are tails. Pass the same `zh` to both, since the width depends on the text.
float balloon_tails_list_width(bool zh, bool has_tails) {
  float w = chip_width(add_tail_text(zh));
  if (has_tails) w += ImGui::GetStyle().ItemSpacing.x + chip_width(remove_tail_text(zh));
  return w;
}

void balloon_tails_list(const ThemePalette& palette, bool zh, ComicElement& element,
                        const std::vector<ComicBalloonTail>& tails, EditSession& session) {
  // Drawn left to right: Add, then Remove at the right end.
  ImGui::BeginDisabled(!tail_can_be_added(tails));
  bool add = show_chip_button(palette, false, add_tail_text(zh));
  ImGui::EndDisabled();
  bool remove = false;
  if (!tails.empty()) {
    ImGui::SameLine();
    remove = plain_button(palette, remove_tail_text(zh));
  }
  // Acts only after both buttons are drawn, so the tails do not change while the row is being laid
  // out.
  if (remove) remove_last_tail(element, tails, session);
  else if (add) add_tail(element, tails, session);
}

float combo_width() { return kComboWidth * kit_scale(); }

void bridge_combo(const std::string& shown_text, bool zh, ComicElement& element,
                  std::span<const std::pair<ElementId, std::string>> candidates, EditSession& session) {
  // The shown text is a balloon's own text: drawn over the combo as it stands.
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Position and draw list are taken before BeginCombo, which moves the cursor and, when open,
  // makes the popup the current window. The text would otherwise land in the popup.
  ImVec2 pos = ImGui::GetCursorScreenPos();
  float width = combo_width();
  ImGui::SetNextItemWidth(width);
  bool open = ImGui::BeginCombo("##bridge_cb", "");
  const ImGuiStyle& style = ImGui::GetStyle();
  // Clipped to the frame's one line of text: a line break in the balloon's text
  // would otherwise show a sliver of the next line at the frame's bottom edge.
  ImVec4 clip(pos.x, pos.y, pos.x + width - ImGui::GetFrameHeight(),
              pos.y + ImGui::GetFrameHeight() - style.FramePadding.y);
  dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(pos.x + style.FramePadding.x, pos.y + style.FramePadding.y),
              ImGui::GetColorU32(ImGuiCol_Text), shown_text.data(), shown_text.data() + shown_text.size(), 0.0f, &clip);
  // EndCombo may be called only when BeginCombo returned true.
  if (!open) return;
  // An element without artwork counts as unlinked, so the first entry is marked.
  std::optional<ElementId> link = element.artwork ? element.artwork->nextBalloonId : std::nullopt;
  if (ImGui::Selectable(zh ? "无串联" : "None", !link)) choose_bridge(element, std::nullopt, session);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // The index as id keeps candidates with the same text apart.
    ImGui::PushID(static_cast<int>(i));
    // An empty link equals no candidate.
    if (selectable_text("##candidate", candidates[i].second, link == candidates[i].first))
      choose_bridge(element, candidates[i].first, session);
    if (e2e_probe_enabled()) e2e_probe("inspector_bridge_candidate_" + std::to_string(i));
    ImGui::PopID();
  }
  ImGui::EndCombo();
}

// ---- Tab strip

void tab_strip(const ThemePalette& palette, std::uint8_t& tab, std::span<const TabLabel> labels) {
  const float s = kit_scale();
  ImVec2 pos = ImGui::GetCursorScreenPos();
  float avail = ImGui::GetContentRegionAvail().x;
  float margin = kTabFrameMargin * s;
  float height = kTabHeight * s + 2.0f * margin;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImVec2 max(pos.x + avail, pos.y + height);
  dl->AddRectFilled(pos, max, colour_u32(palette.canvas), kTabFrameRounding * s);
  dl->AddRect(pos, max, colour_u32(palette.border), kTabFrameRounding * s, 0, 1.0f * s);

  // tab_button_width gets unscaled points and its result is scaled back: at scale 2, 412 pixels
  // with margins of 6 give 400 / 2 = 200.
  float inner = (avail - 2.0f * margin) / s;
  float button_w = tab_button_width(inner, labels.size()) * s;
  ImGui::SetCursorScreenPos(ImVec2(pos.x + margin, pos.y + margin));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f * s, ImGui::GetStyle().ItemSpacing.y));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kChipRounding * s);
  ImGui::PushFont(kit_font(12.0f, true));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const TabLabel& label = labels[i];
    // Read before the button is drawn, so a clicked tab takes its highlight from the next frame.
    bool current = label.value == tab;
    if (i > 0) ImGui::SameLine();
    ImGui::PushID(label.value);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(current ? palette.accent : palette.weak_text));
    ImGui::PushStyleColor(ImGuiCol_Button, current ? to_imvec(palette.panel) : ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec(palette.panel, current ? 1.0f : 0.6f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec(palette.panel));
    ImGui::PushStyleColor(ImGuiCol_Border, to_imvec(palette.border));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, current ? 1.0f * s : 0.0f);
    // Only "###tab" counts for the id, so a button keeps it when its text changes, as with another
    // language. The pushed value sets the tabs apart.
    std::string id = std::string(label.text) + "###tab";
    if (ImGui::Button(id.c_str(), ImVec2(button_w, kTabHeight * s))) tab = label.value;
    if (e2e_probe_enabled()) e2e_probe("inspector_tab_" + std::to_string(label.value));
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(5);
    ImGui::PopID();
  }
  ImGui::PopFont();
  ImGui::PopStyleVar(2);
  // The buttons were placed by hand inside the frame. Going back and claiming the full strip puts
  // what follows below its lower margin.
  ImGui::SetCursorScreenPos(pos);
  ImGui::Dummy(ImVec2(avail, height));
  // Recorded after the loop, so the value includes a click made in this frame.
  if (e2e_probe_enabled()) e2e_probe_value("inspector_tab", tab);
}

}  // namespace vantrel::ui
