/*
 * Moves between pages and adds, reorders, deletes and duplicates them. Navigation changes only the
 * view state and takes no undo step; the commands that alter the project push a clone first.
 * current_page is an index, so it has to be settled before mark_changed, which stamps the page it
 * points to.
 */
#include "app/commands/page_commands.h"

#include <utility>

#include "model/document_ops.h"

namespace vantrel {

namespace {

void clear_selection(EditorApp& app) {
  app.selected.reset();
  app.selected_ids.clear();
}

}  // namespace

void clear_selection_and_editing(EditorApp& app) {
  clear_selection(app);
  app.edit_corners = false;
  app.inline_edit.reset();
}

void go_to_page(EditorApp& app, std::size_t index) {
  if (index >= app.project.pages.size()) return;
  app.current_page = index;
  clear_selection_and_editing(app);
}

void go_to_previous_page(EditorApp& app) {
  // The test keeps the unsigned index from wrapping round at page 0.
  if (app.current_page > 0) go_to_page(app, app.current_page - 1);
}

void go_to_next_page(EditorApp& app) {
  // Adding on the left avoids size() - 1, which would wrap for an empty project.
  if (app.current_page + 1 < app.project.pages.size()) go_to_page(app, app.current_page + 1);
}

void add_page_from_template(EditorApp& app, std::uint8_t template_id) {
  app.push_undo(app.project.clone());
  // Page numbers start at 1: with three pages the new one is built as number 4 and lands at index
  // 3.
  app.project.pages.push_back(bridge::template_page(template_id, app.project.pages.size() + 1));
  app.current_page = app.project.pages.size() - 1;
  clear_selection_and_editing(app);
  app.project.touch();
  app.mark_changed();
  app.fit_requested = true;
  app.set_status(std::string(app.chinese ? "已添加页面" : "Added page") + ": " + bridge::template_name(template_id));
}

// With three pages, Up fits indices 1 and 2 and Down fits 0 and 1. Delete needs a second page, so
// the last one stays.
bool page_command_applies(PageCommand command, std::size_t page_count) {
  if (command.index >= page_count) return false;
  switch (command.word) {
    case PageCommand::Word::Up: return command.index > 0;
    case PageCommand::Word::Down: return command.index + 1 < page_count;
    case PageCommand::Word::Delete: return page_count > 1;
    case PageCommand::Word::Duplicate: return true;
  }
  return false;
}

void run_page_command(EditorApp& app, PageCommand command) {
  app.push_undo(app.project.clone());
  auto& pages = app.project.pages;
  // Guards the index arithmetic below: i - 1 and i + 1 exist where they are used.
  if (!page_command_applies(command, pages.size())) return;
  std::size_t i = command.index;
  switch (command.word) {
    case PageCommand::Word::Up:
      std::swap(pages[i - 1], pages[i]);
      renumber_pages(app.project);
      // The view follows the moved page. If another page was current, mark_changed drops the
      // selected ids that are not on this one.
      app.current_page = i - 1;
      break;
    case PageCommand::Word::Down:
      std::swap(pages[i], pages[i + 1]);
      renumber_pages(app.project);
      app.current_page = i + 1;
      break;
    case PageCommand::Word::Delete:
      // The id has to be read while the page still exists.
      app.thumbnail_textures.erase(pages[i].id);
      app.background_textures.erase(pages[i].id);
      pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
      renumber_pages(app.project);
      // Deleting the last of three pages while it is shown moves current_page from 2 to 1.
      if (app.current_page >= pages.size()) app.current_page = pages.size() - 1;
      clear_selection(app);
      app.prune_texture_caches();
      break;
    case PageCommand::Word::Duplicate: {
      ComicPage copy = pages[i];
      // New ids keep the copy apart from its original in the selection and the caches.
      copy.regenerate_ids();
      copy.name = pages[i].name + " Copy";
      pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(copy));
      app.current_page = i + 1;
      clear_selection(app);
      break;
    }
  }
  app.mark_changed();
}

}  // namespace vantrel
