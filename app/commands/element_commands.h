// Element commands: adding, deleting, duplicating, locking, restacking and
// lining up the elements of the current page. Every command takes its undo
// step and marks the change through the edit protocol; the shelf, the
// shortcuts, the canvas menu and the inspector all call these.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/state/editor_app.h"

namespace vantrel {

// ---- Shared steps of the element, clipboard and photo commands
// The first element of the current page with this id; null without a valid page or match.
ComicElement* find_on_current_page(EditorApp& app, const ElementId& id);
// The centre of the current page (the caller has checked that it is valid).
CanvasPoint page_centre(const ComicPage& page);
// Appends the element on top of the current page, selects it alone and marks
// the change. The current page must be valid.
void place_and_select(EditorApp& app, ComicElement element);
// True for an unlocked panel, image or sticker: what a photo may go into.
bool accepts_photo(const ComicElement& e);
// The first unlocked panel of the page without image bytes, in stacking order; null when none.
ComicElement* first_empty_unlocked_panel(ComicPage& page);
// A fresh id, no storage path and the origin moved: what a copy of an element gets.
void make_copy_of(ComicElement& copy, double dx, double dy);
// A caption without fill or stroke, centred on the page and then resized with
// its origin kept, whose text colour reads on the page's paper (dark on light
// paper, white otherwise): "+ Text" and pasted text.
ComicElement make_frameless_text(const ComicPage& page, std::string text, double font_size, CanvasSize size);

// Ids are taken by value: callers pass `*app.selected`, which the commands change.

// ---- Adding (each: undo step first; nothing more without a valid page)
void add_element(EditorApp& app, ElementKind kind);
void add_element_with_text(EditorApp& app, BalloonShape shape, const std::string& text, const std::string& fill,
                           TailStyle tail_style);
void add_caption(EditorApp& app);
void add_plain_text(EditorApp& app);

// ---- Removing. A locked element is refused with a message and no undo step.
void delete_element(EditorApp& app, ElementId id);
void delete_selected(EditorApp& app);
void remove_selected_unlocked(std::vector<ComicElement>& elements, const std::set<ElementId>& ids);

// ---- Copies at +20/+20 that keep the lock, the bytes, the tails and the links
void duplicate_element(EditorApp& app, ElementId id);
void duplicate_selected(EditorApp& app);

// ---- Lock and stacking order
void toggle_lock(EditorApp& app, ElementId id);
void set_lock_selected(EditorApp& app, bool locked);
// +1 / -1 move one step; INT32_MAX and INT32_MIN bring to the front and send to the back.
void move_in_z_order(EditorApp& app, ElementId id, std::int32_t delta);
inline constexpr std::int32_t kBringToFront = INT32_MAX;
inline constexpr std::int32_t kSendToBack = INT32_MIN;

// ---- Lining up: modes 0-5 are left, horizontal centre, right, top, vertical
// centre, bottom. Locked elements count for the bounds but stay put.
enum AlignMode : std::uint8_t {
  kAlignLeft = 0, kAlignCentreX = 1, kAlignRight = 2, kAlignTop = 3, kAlignCentreY = 4, kAlignBottom = 5
};
void align_selected(EditorApp& app, std::uint8_t mode);
void center_horizontally(EditorApp& app, ElementId id);

}  // namespace vantrel
