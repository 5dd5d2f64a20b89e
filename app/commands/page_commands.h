// Page commands: going to a page, adding a page from a template, and the
// pages panel's move, delete and duplicate requests, each one undo step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/state/editor_app.h"

namespace vantrel {

// Empties the selection and ends corner editing and in-place editing (a page
// change, a new page, a replaced page or project).
void clear_selection_and_editing(EditorApp& app);

// Shows page `index` (no undo step, nothing marked changed): the selection is
// emptied, corner editing and in-place editing end. An index past the pages is ignored.
void go_to_page(EditorApp& app, std::size_t index);
// The previous or next page, when there is one (the status bar's arrows, PageUp and PageDown).
void go_to_previous_page(EditorApp& app);
void go_to_next_page(EditorApp& app);

// Appends the page of `template_id` (0..83), numbered count + 1, and shows it:
// "Added page: {name}".
void add_page_from_template(EditorApp& app, std::uint8_t template_id);

// A card button's request, carried out after the page list is drawn.
struct PageCommand {
  enum class Word : std::uint8_t { Up, Down, Delete, Duplicate };
  std::size_t index = 0;
  Word word = Word::Duplicate;
  bool operator==(const PageCommand&) const = default;
};

// Whether the word applies to page `index` of `page_count` (the card offers the button only then).
bool page_command_applies(PageCommand command, std::size_t page_count);
// One undo step, then the word's change when it still applies to the live
// page list (a stale request changes nothing after its undo step).
void run_page_command(EditorApp& app, PageCommand command);

}  // namespace vantrel
