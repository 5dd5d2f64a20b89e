/*
 * Adds, deletes, copies, locks, restacks and lines up the elements of the current page. A command
 * pushes a clone of the project as its undo step, then finds the page and the element, edits in
 * place and ends with mark_changed, which closes the command so that it can no longer be rolled
 * back. A position in the page's element vector is the stacking order, with the last element on
 * top. Elements are found by id, so a copy needs an id of its own before it joins the page.
 */
#include "app/commands/element_commands.h"

#include <algorithm>
#include <limits>

#include "model/color.h"
#include "util/numeric.h"

namespace vantrel {

namespace {

// Shift of a duplicate to the right and down, so that it does not cover its source exactly.
constexpr double kDuplicateOffset = 20.0;

constexpr CanvasSize kBurstSize{210, 150};
constexpr double kBurstFontSize = 34.0;
constexpr CanvasPoint kNewTailTip{0.45, 1.38};  // unit frame: below, a little left of centre
constexpr CanvasSize kPlainTextSize{240, 56};
constexpr double kPlainTextFontSize = 20.0;
constexpr const char* kClearHex = "#00000000";

// Must run before the edit. If memory runs out here the project is untouched; if it runs out later
// in the command, roll_back_command restores the project from the entry pushed here.
void snapshot(EditorApp& app) { app.push_undo(app.project.clone()); }

// Signed, so that -1 can mean "not on this page" while 0 stays a valid index. With a repeated id
// the first match wins.
std::ptrdiff_t index_on_page(const ComicPage& page, ElementId id) {
  auto it = std::find_if(page.elements.begin(), page.elements.end(), [&](const ComicElement& e) { return e.id == id; });
  return it == page.elements.end() ? -1 : it - page.elements.begin();
}

}  // namespace

// ---- Shared steps

ComicElement* find_on_current_page(EditorApp& app, const ElementId& id) {
  // The result points into the page's element vector, so adding or erasing elements there
  // invalidates it.
  ComicPage* page = app.current_page_ptr();
  if (!page) return nullptr;
  std::ptrdiff_t i = index_on_page(*page, id);
  return i < 0 ? nullptr : &page->elements[static_cast<std::size_t>(i)];
}

CanvasPoint page_centre(const ComicPage& page) { return {page.width * 0.5, page.height * 0.5}; }

void place_and_select(EditorApp& app, ComicElement element) {
  // Read before the move below, after which `element` must not be relied on.
  ElementId id = element.id;
  app.current_page_ptr()->elements.push_back(std::move(element));
  app.select_element(id);
  // Comes after the push_back because mark_changed drops selected ids that it does not find on the
  // page.
  app.mark_changed();
}

bool accepts_photo(const ComicElement& e) {
  return !e.isLocked &&
         (e.kind == ElementKind::Panel || e.kind == ElementKind::Image || e.kind == ElementKind::Sticker);
}

// A panel whose imageData is present but holds no bytes counts as empty, just like one without
// imageData.
ComicElement* first_empty_unlocked_panel(ComicPage& page) {
  for (auto& e : page.elements)
    if (e.kind == ElementKind::Panel && !e.isLocked && (!e.imageData || e.imageData->empty())) return &e;
  return nullptr;
}

// The id must be new because lookup, selection and the texture caches go by it: under a shared id,
// index_on_page would reach only the first of the two elements.
void make_copy_of(ComicElement& copy, double dx, double dy) {
  copy.id = Uuid::random_v4();
  copy.imageStoragePath.reset();
  copy.frame.origin.x += dx;
  copy.frame.origin.y += dy;
}

ComicElement make_frameless_text(const ComicPage& page, std::string text, double font_size, CanvasSize size) {
  ComicElement e = ComicElement::create(ElementKind::Caption, page_centre(page));
  e.text = std::move(text);
  e.fillHex = kClearHex;
  e.strokeHex = kClearHex;
  e.strokeWidth = 0.0;
  e.fontSize = font_size;
  e.frame.size = size;
  // Starts from the default artwork instead of the one create may have set, so no caption styling
  // carries over.
  ComicArtwork art = ComicArtwork::make_default();
  art.textHex = color_is_light(parse_hex_color(page.backgroundHex)) ? "#1F2328" : "#FFFFFF";
  art.shadow = false;
  art.shape = BalloonShape::Box;
  e.artwork = art;
  return e;
}

// ---- Adding

void add_element(EditorApp& app, ElementKind kind) {
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  ComicElement e = ComicElement::create(kind, page_centre(*page));
  // Only lettering gets a Chinese starter text here; the other kinds keep what create gave them.
  if (kind == ElementKind::Lettering && app.chinese) e.text = "重磅出击！";
  // Place and select, with the two extra steps before the change is marked.
  ElementId id = e.id;
  page->elements.push_back(std::move(e));
  app.select_element(id);
  app.edit_corners = false;
  app.project.touch();
  app.mark_changed();
}

void add_element_with_text(EditorApp& app, BalloonShape shape, const std::string& text, const std::string& fill,
                           TailStyle tail_style) {
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  ComicElement e = ComicElement::create(ElementKind::Balloon, page_centre(*page));
  e.text = text;
  e.fillHex = fill;
  // The burst preset replaces the font, the size and two artwork colours, but leaves fillHex as
  // the caller passed it.
  if (shape == BalloonShape::Burst) {
    e.fontName = "Bangers-Regular";
    e.fontSize = kBurstFontSize;
    e.frame.size = kBurstSize;  // the origin stays, so the burst grows right and down
    if (e.artwork) {
      e.artwork->gradientEndHex = "#FF9F1C";
      e.artwork->textHex = "#D62828";
    }
  }
  if (e.artwork) e.artwork->shape = shape;
  ComicBalloonTail tail = ComicBalloonTail::create();
  // The tip scales with the frame: on a 210 x 150 burst it lies 94.5 from the left and 207 from
  // the top, which is 57 below the bottom edge.
  tail.tip = kNewTailTip;
  tail.style = tail_style;
  e.balloonTails = std::vector<ComicBalloonTail>{tail};
  place_and_select(app, std::move(e));
}

void add_caption(EditorApp& app) {
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  ComicElement e = ComicElement::create(ElementKind::Caption, page_centre(*page));
  // In the other language the text set by create stays.
  if (app.chinese) e.text = "与此同时……";
  if (e.artwork) {
    e.artwork->shape = BalloonShape::Slant;
    e.artwork->gradientEndHex = "#0347AA";
  }
  place_and_select(app, std::move(e));
}

void add_plain_text(EditorApp& app) {
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  place_and_select(app, make_frameless_text(*page, app.chinese ? "输入无框纯文本..." : "Plain comic text...",
                                            kPlainTextFontSize, kPlainTextSize));
}

// ---- Removing

void delete_element(EditorApp& app, ElementId id) {
  // Tested before the snapshot, since push_undo also empties the redo list: a refused delete
  // leaves both histories as they were.
  if (const ComicElement* e = find_on_current_page(app, id); e && e->isLocked) {
    app.set_status(app.chinese ? "该元素已锁定，无法删除" : "Element is locked");
    return;
  }
  snapshot(app);
  if (ComicPage* page = app.current_page_ptr())
    std::erase_if(page->elements, [&](const ComicElement& e) { return e.id == id; });
  // Only the primary selection is cleared here; mark_changed removes the id from selected_ids once
  // the element is off the page.
  if (app.selected == id) {
    app.selected.reset();
    app.edit_corners = false;
  }
  // Has to follow the erase, because pruning keeps the textures of every element still in the
  // project.
  app.prune_texture_caches();
  app.mark_changed();
}

// With two or more ids selected, the unlocked elements go and the locked ones stay and remain
// selected. A single selection goes through delete_element, which has its own message for a locked
// element.
void delete_selected(EditorApp& app) {
  if (app.selected_ids.size() > 1) {
    ComicPage* page = app.current_page_ptr();
    bool any_unlocked = page && std::any_of(page->elements.begin(), page->elements.end(), [&](const ComicElement& e) {
                          return app.selected_ids.contains(e.id) && !e.isLocked;
                        });
    if (!any_unlocked) {
      app.set_status(app.chinese ? "选中元素均已锁定" : "Selected elements are locked");
      return;
    }
    snapshot(app);
    // Needs no null check: any_unlocked can only be true when there is a page.
    page = app.current_page_ptr();
    remove_selected_unlocked(page->elements, app.selected_ids);
    // With A, B and C selected and only B locked, A and C are erased, `kept` is {B} and B becomes
    // the primary.
    std::set<ElementId> kept;
    for (const auto& e : page->elements)
      if (app.selected_ids.contains(e.id)) kept.insert(e.id);
    app.selected_ids = std::move(kept);
    // The set is ordered by id, so the new primary is the lowest remaining id, not the topmost
    // element.
    if (app.selected_ids.empty()) app.selected.reset();
    else app.selected = *app.selected_ids.begin();
    app.edit_corners = false;
    app.prune_texture_caches();
    app.mark_changed();
    return;
  }
  if (app.selected) delete_element(app, *app.selected);
}

void remove_selected_unlocked(std::vector<ComicElement>& elements, const std::set<ElementId>& ids) {
  if (elements.empty() || ids.empty()) return;
  // The elements that remain keep their relative stacking order.
  std::erase_if(elements, [&](const ComicElement& e) { return ids.contains(e.id) && !e.isLocked; });
}

// ---- Copies

void duplicate_element(EditorApp& app, ElementId id) {
  snapshot(app);
  const ComicElement* source = find_on_current_page(app, id);
  if (!source) return;
  // Cloned before anything is appended: the push_back in place_and_select may reallocate the
  // vector that `source` points into.
  ComicElement copy = source->clone();
  make_copy_of(copy, kDuplicateOffset, kDuplicateOffset);
  place_and_select(app, std::move(copy));
}

void duplicate_selected(EditorApp& app) {
  if (app.selected_ids.size() <= 1) {
    if (app.selected) duplicate_element(app, *app.selected);
    return;
  }
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  // Collected in full before the loop appends to the same vector, so the loop never reads elements
  // that it is moving around.
  std::vector<ComicElement> copies = collect_selected_elements(page->elements, app.selected_ids);
  if (copies.empty()) return;
  std::set<ElementId> fresh;
  for (auto& copy : copies) {
    make_copy_of(copy, kDuplicateOffset, kDuplicateOffset);
    // The id is taken here because the copy is moved into the page two lines further on.
    fresh.insert(copy.id);
    app.selected = copy.id;  // the last copy ends up primary
    page->elements.push_back(std::move(copy));
  }
  // The copies replace the originals as the selection, so duplicating again starts from them: the
  // second set lies at +40/+40 of the originals.
  app.selected_ids = std::move(fresh);
  app.mark_changed();
}

// ---- Lock and stacking order

void toggle_lock(EditorApp& app, ElementId id) {
  snapshot(app);
  ComicElement* e = find_on_current_page(app, id);
  if (!e) return;
  e->isLocked = !e->isLocked;
  app.mark_changed();
}

// Sets one state for the whole selection instead of flipping each lock, so a mixed selection ends
// up uniform.
void set_lock_selected(EditorApp& app, bool locked) {
  if (app.selected_ids.empty()) return;
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  for (auto& e : page->elements)
    if (app.selected_ids.contains(e.id)) e.isLocked = locked;
  app.mark_changed();
}

void move_in_z_order(EditorApp& app, ElementId id, std::int32_t delta) {
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  std::ptrdiff_t found = index_on_page(*page, id);
  if (found < 0) return;
  const auto i = static_cast<std::int64_t>(found);
  const auto last = static_cast<std::int64_t>(page->elements.size()) - 1;
  std::int64_t t = 0;
  // The two extreme deltas are commands, not distances. Other deltas are clamped to the list: with
  // five elements, index 1 and delta +10 give 4, the top.
  if (delta == kSendToBack) t = 0;
  else if (delta == kBringToFront) t = last;
  else t = std::clamp(i + static_cast<std::int64_t>(delta), std::int64_t{0}, last);  // 64-bit: no overflow
  if (t == i) return;
  ComicElement moving = std::move(page->elements[static_cast<std::size_t>(i)]);
  // `t` is the final index and needs no correction for the gap: moving A from 0 to 2 in A B C D
  // leaves B C D after the erase, and inserting at 2 gives B C A D.
  page->elements.erase(page->elements.begin() + i);
  page->elements.insert(page->elements.begin() + t, std::move(moving));
  app.mark_changed();
}

// ---- Lining up

void align_selected(EditorApp& app, std::uint8_t mode) {
  // A lone element has nothing to line up with; leaving here takes no undo step.
  if (app.selected_ids.size() < 2) return;
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page) return;
  constexpr double inf = std::numeric_limits<double>::infinity();
  // nmin/nmax skip a coordinate that is not a number.
  double min_x = inf, max_x = -inf, min_y = inf, max_y = -inf;
  for (const auto& e : page->elements) {
    if (!app.selected_ids.contains(e.id)) continue;
    const CanvasRect& f = e.frame;
    min_x = nmin(min_x, f.origin.x);
    max_x = nmax(max_x, f.origin.x + f.size.width);
    min_y = nmin(min_y, f.origin.y);
    max_y = nmax(max_y, f.origin.y + f.size.height);
  }
  // The bounds are still +inf and -inf when no selected element on the page gave a usable x. Going
  // on would write infinities or NaN into frames.
  if (max_x < min_x) return;
  for (auto& e : page->elements) {
    if (!app.selected_ids.contains(e.id) || e.isLocked) continue;
    CanvasRect& f = e.frame;
    switch (mode) {
      case kAlignLeft: f.origin.x = min_x; break;
      // Spans 10 to 110 and 50 to 250 give bounds 10 to 250 and centre 130, so the origins become
      // 80 and 30. Aligned right they would be 150 and 50.
      case kAlignCentreX: f.origin.x = (min_x + max_x) / 2 - f.size.width / 2; break;
      case kAlignRight: f.origin.x = max_x - f.size.width; break;
      case kAlignTop: f.origin.y = min_y; break;
      case kAlignCentreY: f.origin.y = (min_y + max_y) / 2 - f.size.height / 2; break;
      case kAlignBottom: f.origin.y = max_y - f.size.height; break;
      default: break;
    }
  }
  app.mark_changed();
}

void center_horizontally(EditorApp& app, ElementId id) {
  snapshot(app);
  ComicPage* page = app.current_page_ptr();
  if (!page || page->elements.empty()) return;
  auto it = std::find_if(page->elements.begin(), page->elements.end(),
                         [&](const ComicElement& e) { return e.id == id && !e.isLocked; });
  // A locked element fails the search above and so is treated like one that is not on the page.
  if (it == page->elements.end()) return;
  // A 200 wide frame on an 800 wide page gets x = 300. One 1000 wide gets -100 and overhangs both
  // sides equally.
  it->frame.origin.x = (page->width - it->frame.size.width) * 0.5;
  app.mark_changed();
}

}  // namespace vantrel
