// The catalogue of the 84 page templates: display names and panel layouts in
// unit coordinates of a page's panel area.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/geometry.h"

namespace vantrel {

inline constexpr int kPageTemplateCount = 84;

// A template id, 0 to 83. Only valid ids can be made, so every operation
// accepts every value it is given.
class PageTemplate {
 public:
  constexpr PageTemplate() = default;  // id 0, "Blank Page"
  // The template of an id, or nothing outside 0..83.
  static constexpr std::optional<PageTemplate> from_id(int id) {
    if (id < 0 || id >= kPageTemplateCount) return std::nullopt;
    return PageTemplate(static_cast<std::uint8_t>(id));
  }
  constexpr std::uint8_t id() const { return id_; }

  // Display name, English in both interface languages; static text.
  static std::string_view name(PageTemplate t);
  // Panel rectangles in panel order (fills, patterns and script panels are
  // assigned by position); a new list on every call, empty for id 0.
  static std::vector<CanvasRect> panel_rects(PageTemplate t);

  constexpr auto operator<=>(const PageTemplate&) const = default;

 private:
  constexpr explicit PageTemplate(std::uint8_t id) : id_(id) {}
  std::uint8_t id_ = 0;
};

// The layout rules behind the regular layouts; positions are converted to
// double before the products so that, e.g., the third of three columns starts
// at exactly 2 * (w + g).
std::vector<CanvasRect> column_rects(int n, double w, double g);
std::vector<CanvasRect> row_rects(int n, double h, double g);
std::vector<CanvasRect> grid_rects(int n, int columns, double w, double h, double g);

}  // namespace vantrel
