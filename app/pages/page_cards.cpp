/*
 * Supplies the texts, button states and thumbnail heights of the page cards and carries out the
 * clicks gathered while they were drawn. The button states come from page_command_applies, given
 * the card's index and the page count. Clicks wait in PagesPanelClicks until the list is drawn, so
 * the pages do not change under the loop that shows them.
 */
#include "app/pages/page_cards.h"

#include <algorithm>

namespace vantrel {

PagesPanelTexts pages_panel_texts(bool zh) {
  PagesPanelTexts t;
  t.header = zh ? "页面列表" : "Pages";
  t.add_blank = zh ? "+ 空白页" : "+ Blank";
  t.del = zh ? "删" : "Del";
  t.dup = zh ? "复" : "Dup";
  return t;
}

std::string page_card_label(std::size_t index, const ComicPage& page) {
  return std::to_string(index + 1) + ". " + page.name;
}

PageCardButtons page_card_buttons(std::size_t index, std::size_t page_count) {
  using Word = PageCommand::Word;
  return {page_command_applies({index, Word::Up}, page_count), page_command_applies({index, Word::Down}, page_count),
          page_command_applies({index, Word::Delete}, page_count),
          page_command_applies({index, Word::Duplicate}, page_count)};
}

std::vector<PageCommand::Word> page_card_end_buttons(const PageCardButtons& buttons) {
  std::vector<PageCommand::Word> out;
  if (buttons.del) out.push_back(PageCommand::Word::Delete);
  if (buttons.dup) out.push_back(PageCommand::Word::Duplicate);
  return out;
}

float thumbnail_height(int texture_width, int texture_height) {
  float w = static_cast<float>(texture_width);
  float h = static_cast<float>(texture_height == 0 ? 1 : texture_height);
  // A 200 x 100 texture gives 46, raised to 48; 100 x 200 gives 184, cut to 130. Width 0 divides
  // to infinity, which the clamp also cuts to 130.
  float height = kThumbnailWidth / (w / h);  // 92 / aspect, as the card computes it
  if (!(height == height)) height = kThumbnailMaxHeight;
  return std::clamp(height, kThumbnailMinHeight, kThumbnailMaxHeight);
}

void apply_pages_panel_clicks(EditorApp& app, const PagesPanelClicks& clicks) {
  if (clicks.page) go_to_page(app, *clicks.page);
  if (clicks.command) {
    run_page_command(app, *clicks.command);
    app.prune_texture_caches();
  }
}

}  // namespace vantrel
