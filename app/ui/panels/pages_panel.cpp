// The pages panel: a header with "+ Blank", the thumbnail pass, then one card
// per page in a scroll area; clicks are carried out after the list is drawn.
// The logic lives in app/pages; this file reads ImGui and draws.
#include <algorithm>
#include <string>
#include <vector>

#include "app/pages/page_cards.h"
#include "app/pages/thumbnail_scheduler.h"
#include "app/ui/e2e_probe.h"
#include "app/ui/gl_texture.h"
#include "app/ui/interface_fonts.h"
#include "app/ui/keyboard_navigation.h"
#include "app/ui/panels/panels.h"
#include "app/ui/visuals.h"

namespace vantrel::ui {

namespace {

constexpr float kGap = 6.0f;
constexpr float kCardMargin = 8.0f;
constexpr float kCardRadius = 8.0f;
constexpr float kCurrentStroke = 1.6f;
constexpr float kStroke = 1.0f;

// Kept in a function-local static so its state lasts from frame to frame; the panel passes it to
// the thumbnail pass and then reads its drawn count.
ThumbnailScheduler& scheduler() {
  static ThumbnailScheduler s;  // one pages panel per program
  return s;
}

// Scales a length designed for a 14.5-pixel font to the current one: at 29 pixels, 6 becomes 12.
// The result depends on whichever font is pushed at the time of the call.
float points(float v) { return v * ImGui::GetFontSize() / 14.5f; }

// Names count from one: "thumb" with index 0 gives "pages.thumb.1".
std::string probe_name(const char* what, std::size_t i) { return std::string("pages.") + what + "." + std::to_string(i + 1); }

void pages_panel_header(EditorApp& app, const PagesPanelTexts& t) {
  const InterfaceFonts& fonts = interface_fonts();
  // Without this font the header uses the current one; the pop below must repeat the same test to
  // keep the font stack balanced.
  if (fonts.bold_medium) ImGui::PushFont(fonts.bold_medium);
  ImGui::TextUnformatted(t.header);
  if (fonts.bold_medium) ImGui::PopFont();
  ImGui::SameLine();
  float width = ImGui::CalcTextSize(t.add_blank).x + ImGui::GetStyle().FramePadding.x * 2.0f;
  float right = ImGui::GetWindowContentRegionMax().x;
  // Right-aligned, but never left of the cursor, so in a narrow panel the button follows the
  // header instead of covering it.
  ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - width));
  // Acts at once, which is possible here because the thumbnail pass and the card loop come later
  // in the frame.
  if (ImGui::SmallButton(t.add_blank)) add_page_from_template(app, kBlankPageTemplate);
  e2e_probe("pages.add_blank");
}

// Dereferences the texture, so the caller must check the handle first.
void page_thumbnail_button(const TextureHandle& texture, std::size_t i, PagesPanelClicks& clicks) {
  float w = points(kThumbnailWidth);
  float h = points(thumbnail_height(texture->width(), texture->height()));
  float avail = ImGui::GetContentRegionAvail().x;
  // Centres the picture: 200 pixels available and 120 wide shifts it by 40. One wider than the
  // card stays at the left edge.
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - w) * 0.5f));
  ImGui::PushID("thumb");
  // ImageButton adds the frame padding around its picture; zero makes the button exactly w by h.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
  if (ImGui::ImageButton(reinterpret_cast<ImTextureID>(texture->handle()), ImVec2(w, h))) clicks.page = i;
  ImGui::PopStyleVar();
  ImGui::PopID();
  e2e_probe(probe_name("thumb", i));
}

// The page's name is the user's text: drawn as it is, never read for ImGui's "##" id markers,
// and clipped to the card.
void page_card_label_row(const EditorApp& app, std::size_t i, float width, PagesPanelClicks& clicks) {
  std::string label = page_card_label(i, app.project.pages[i]);
  // Saved before the Selectable moves the cursor, because the text is painted over that item
  // afterwards.
  ImVec2 at = ImGui::GetCursorScreenPos();
  // The empty visible label leaves only the highlight and the click, which selects the page just
  // as the thumbnail does.
  if (ImGui::Selectable("##label", i == app.current_page, 0, ImVec2(width, 0))) clicks.page = i;
  ImVec4 clip(at.x, ImGui::GetItemRectMin().y, at.x + width, ImGui::GetItemRectMax().y);
  ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, ImGui::GetColorU32(ImGuiCol_Text),
                                      label.data(), label.data() + label.size(), 0.0f, &clip);
  e2e_probe(probe_name("label", i));
}

void page_card_button_row(std::size_t i, std::size_t count, const PagesPanelTexts& t, PagesPanelClicks& clicks) {
  using Word = PageCommand::Word;
  PageCardButtons b = page_card_buttons(i, count);
  // Tracks whether this line already holds a button, since SameLine with none would pull the next
  // button up beside the label.
  bool any_left = false;
  if (b.up) {
    if (ImGui::SmallButton(t.up)) clicks.command = PageCommand{i, Word::Up};
    e2e_probe(probe_name("up", i));
    any_left = true;
  }
  if (b.down) {
    if (any_left) ImGui::SameLine();
    if (ImGui::SmallButton(t.down)) clicks.command = PageCommand{i, Word::Down};
    e2e_probe(probe_name("down", i));
    any_left = true;
  }
  // The right-to-left end of the row: measured, then drawn from its left edge, so the
  // list runs backwards ("Dup", then "Del" flush with the right end).
  const ImGuiStyle& style = ImGui::GetStyle();
  // Listed from the right end inwards. For Delete then Dup, 30 and 34 pixels wide with a spacing
  // of 8, the width is 72; with the right end at 300 the row starts at 228 and the reverse loop
  // draws Dup first.
  std::vector<Word> end = page_card_end_buttons(b);
  auto text_of = [&](Word w) { return w == Word::Delete ? t.del : t.dup; };
  float width = 0.0f;
  for (Word w : end) width += ImGui::CalcTextSize(text_of(w)).x + style.FramePadding.x * 2.0f;
  // The size is unsigned, so an empty list would wrap around at size() - 1 without this test.
  if (!end.empty()) width += style.ItemSpacing.x * static_cast<float>(end.size() - 1);
  if (any_left) ImGui::SameLine();
  float right = ImGui::GetWindowContentRegionMax().x - points(kCardMargin);
  ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - width));
  for (auto it = end.rbegin(); it != end.rend(); ++it) {
    if (it != end.rbegin()) ImGui::SameLine();
    if (ImGui::SmallButton(text_of(*it))) clicks.command = PageCommand{i, *it};
    // Any word but Delete is treated as Dup, here and in text_of, so the list may hold only those
    // two.
    e2e_probe(probe_name(*it == Word::Delete ? "del" : "dup", i));
  }
}

void page_card(const EditorApp& app, std::size_t i, std::size_t count, const TextureHandle& thumbnail,
               const PagesPanelTexts& t, PagesPanelClicks& clicks) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The card's height is known only once its contents are laid out. They go to channel 1 first,
  // the background to channel 0 later, and the merge puts the background underneath.
  draw->ChannelsSplit(2);
  draw->ChannelsSetCurrent(1);
  ImVec2 top = ImGui::GetCursorScreenPos();
  float margin = points(kCardMargin);
  float inner_width = ImGui::GetContentRegionAvail().x - 2.0f * margin;
  ImGui::SetCursorScreenPos(ImVec2(top.x + margin, top.y + margin));
  // The widgets inside use the same ids on every card; the page index keeps them apart.
  ImGui::PushID(static_cast<int>(i));
  ImGui::BeginGroup();
  // A zero-height item that makes the group at least as wide as the card's inside.
  ImGui::Dummy(ImVec2(inner_width, 0));
  if (thumbnail) page_thumbnail_button(thumbnail, i, clicks);
  ImGui::Dummy(ImVec2(0, points(4.0f)));
  page_card_label_row(app, i, inner_width, clicks);
  page_card_button_row(i, count, t, clicks);
  ImGui::EndGroup();
  ImGui::PopID();
  // The last item is now the whole group, so its rectangle gives the height. The width comes from
  // the measured inside, so a wide child cannot stretch the card.
  ImVec2 bottom(top.x + inner_width + 2.0f * margin, ImGui::GetItemRectMax().y + margin);

  draw->ChannelsSetCurrent(0);
  bool current = i == app.current_page;
  const ThemePalette& p = app.palette;
  draw->AddRectFilled(top, bottom, ImGui::GetColorU32(to_imvec(current ? p.accent_soft : p.card)), points(kCardRadius));
  draw->AddRect(top, bottom, ImGui::GetColorU32(to_imvec(current ? p.accent : p.border)), points(kCardRadius), 0,
                points(current ? kCurrentStroke : kStroke));
  // Must happen before the next card splits the same draw list, as ImGui does not support nested
  // splits.
  draw->ChannelsMerge();
  e2e_probe_rect(probe_name("card", i), top, bottom);
  ImGui::SetCursorScreenPos(ImVec2(top.x, bottom.y));
  // A real item, not just a cursor move, so the scroll area counts the gap in its content height.
  ImGui::Dummy(ImVec2(0, points(kGap)));
}

}  // namespace

void show_pages_panel(bool chinese, EditorApp& app, const PanelRegion&) {
  PagesPanelTexts t = pages_panel_texts(chinese);
  ImGui::Dummy(ImVec2(0, points(kGap)));
  pages_panel_header(app, t);
  ImGui::Dummy(ImVec2(0, points(kGap) * 0.5f));
  ImGui::Separator();
  ImGui::Dummy(ImVec2(0, points(kGap) * 0.5f));

  // The thumbnail pass, with the page count the cards use.
  const ImGuiIO& io = ImGui::GetIO();
  bool gesture = io.MouseDown[ImGuiMouseButton_Left] || io.MouseDown[ImGuiMouseButton_Right] ||
                 io.MouseDown[ImGuiMouseButton_Middle];
  auto renderer = make_core_thumbnail_renderer(app.fonts);
  GlTextureFactory factory;
  ThumbnailPassResult thumbs = thumbnail_pass(app, scheduler(), *renderer, factory, gesture, app.services().now());
  // Asks for another frame, so unfinished thumbnails progress without waiting for input.
  if (thumbs.pending) app.repaint_requested = true;
  e2e_probe_value("pages.thumbnails_outdated", thumbs.pending ? 1.0 : 0.0);
  e2e_probe_value("pages.thumbnails_current", thumbs.current ? 1.0 : 0.0);
  e2e_probe_value("pages.thumbnails_drawn", static_cast<double>(scheduler().drawn()));
  // Bounds the texture lookups below. The label row uses the same index on the project's pages, so
  // the pass must not return more textures than there are pages.
  std::size_t count = thumbs.textures.size();

  // Cards only record clicks here; a command run inside the loop could change the page list while
  // count and the textures still describe the old one.
  PagesPanelClicks clicks;
  if (ImGui::BeginChild("##page_list", ImVec2(0, 0), false, kNavScrollArea)) {
    for (std::size_t i = 0; i < count; ++i) page_card(app, i, count, thumbs.textures[i], t, clicks);
  }
  // ImGui requires this call even when BeginChild returned false.
  ImGui::EndChild();
  apply_pages_panel_clicks(app, clicks);
}

}  // namespace vantrel::ui
