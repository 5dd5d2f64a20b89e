// The pages panel without a window: its texts, each card's label, buttons and
// thumbnail size, and what a frame's clicks do once the list is drawn.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/page_commands.h"
#include "app/state/editor_app.h"

namespace vantrel {

inline constexpr float kThumbnailWidth = 92.0f;  // points, as the card shows it
inline constexpr float kThumbnailMinHeight = 48.0f;
inline constexpr float kThumbnailMaxHeight = 130.0f;
inline constexpr std::uint32_t kThumbnailPixels = 128;  // the rendered thumbnail's longer side
inline constexpr std::uint8_t kBlankPageTemplate = 0;

struct PagesPanelTexts {
  const char* header = "";
  const char* add_blank = "";
  const char* up = "↑";
  const char* down = "↓";
  const char* del = "";
  const char* dup = "";
};
PagesPanelTexts pages_panel_texts(bool chinese);

// "{i + 1}. {name}"
std::string page_card_label(std::size_t index, const ComicPage& page);

// The buttons card `index` of `page_count` offers.
struct PageCardButtons {
  bool up = false, down = false, del = false, dup = true;
  bool operator==(const PageCardButtons&) const = default;
};
PageCardButtons page_card_buttons(std::size_t index, std::size_t page_count);

// The buttons of the card row's right-to-left end, from the right end leftwards:
// "Del" (when offered) at the right end, then "Dup" to its left.
std::vector<PageCommand::Word> page_card_end_buttons(const PageCardButtons& buttons);

// The thumbnail's height for a texture of that size: 92 x height / width
// within 48..130 (a texture height of 0 counts as 1; no width gives the largest).
float thumbnail_height(int texture_width, int texture_height);

// The two per-frame slots the cards fill while drawn.
struct PagesPanelClicks {
  std::optional<std::size_t> page;      // a thumbnail or a label was clicked
  std::optional<PageCommand> command;  // a card button
};

// After the list: the page click (show that page, no undo step, no fit), then
// the command (one undo step; texture caches pruned after a page command).
void apply_pages_panel_clicks(EditorApp& app, const PagesPanelClicks& clicks);

}  // namespace vantrel
