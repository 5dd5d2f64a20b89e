// The inspector panel's frame without a window: the header's title and lock
// state, the Layers menu entries, the tab labels, which section cards show for
// which element and tab, and the after-pass that turns a frame's edits into
// at most one undo step and carries out the sections' requests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/inspector/inspector_requests.h"
#include "app/state/editor_app.h"

namespace vantrel {

enum class InspectorCard : std::uint8_t {
  ContentFont, PanelPhoto, QuickStyles, ShapeColors,         // Style tab
  PositionSize, TransformBorder, OrderActions,               // Arrange tab
  BalloonTails, ConnectBalloon, Warp3d, PanelShape, PhotoFraming, ColorFilters,  // third tab
  AlignSelection, BatchActions,                              // multi-selection
  PageSize, Background, Libraries,                           // page
};
inline constexpr std::size_t kInspectorCardCount = 18;

const char* card_title(InspectorCard card, bool chinese);

// The kind's name, the same in both languages ("Panel", "Balloon", ...).
const char* kind_name(ElementKind kind);

// The cards of the element inspector for a kind, a tab (2 and above: the third) and photo.
std::vector<InspectorCard> cards_for(ElementKind kind, std::uint8_t tab, bool photo);

// The primary selection's element on the current page, or null (none
// selected, not on the page, or the page index not valid).
ComicElement* selected_element(EditorApp& app);
const ComicElement* selected_element(const EditorApp& app);

// The header title for the selection.
std::string inspector_title(const EditorApp& app);
// The selected element's lock (false when not found).
bool inspector_lock_state(const EditorApp& app);
// The lock chip shows while fewer than two ids are selected and `selected` is set.
bool lock_chip_shown(const EditorApp& app);
const char* lock_chip_text(bool locked, bool chinese);
// The Layers button shows for a valid page with at least one element.
bool layers_button_shown(const EditorApp& app);

struct LayerEntry {
  ElementId id;
  std::string text;  // "{}. {} · {}" or "{}. {}": user text, never a format or a label
  bool selected = false;
};
// Topmost element first, numbered from 1, with the first 14 code points of its text.
std::vector<LayerEntry> layers_entries(const ComicPage& page, const std::optional<ElementId>& selected);

struct TabLabel {
  std::uint8_t value = 0;
  const char* text = "";
};
// Style, Arrange and the third tab named by the kind (null: no such element).
std::array<TabLabel, 3> element_tab_labels(const ComicElement* element, bool chinese);
// Each tab button is at least this wide: max(52, (available - 4 (n - 1)) / n).
float tab_button_width(float available, std::size_t n);

const char* locked_banner_text(bool chinese);

// Step 5 of the panel: a Layers pick selects that element alone and ends corner
// editing; then a lock-chip click toggles the lock (its own undo step).
void apply_header_requests(EditorApp& app, InspectorRequests& requests);

// After the element or page pass: pushes the frame's snapshot once per pointer
// press, marks the change, clears the press flag when no button is down, then
// carries out the sections' requests in their fixed order.
void finish_inspector_pass(EditorApp& app, InspectorRequests& requests, bool any_pointer_down);

// The shell's element commands behind the requests (steps 4 to 12 of the
// after-pass, and the lock chip); each pushes its own undo step and status.
void run_lock_request(EditorApp& app, const ElementId& id);
void run_section_commands(EditorApp& app, const InspectorRequests& requests);

}  // namespace vantrel
