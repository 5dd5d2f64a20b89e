// The four element builders of template pages: a panel, balloon, caption or
// lettering made from the kind's factory element with the template look.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace vantrel {

// Colours are "#RRGGBB" texts, copied as given. Every key not named keeps the
// factory's value for the kind.

// A panel with the given frame, rotation, stroke and fill; added nowhere.
ComicElement template_panel(double x, double y, double width, double height, double rotation_degrees,
                            std::string_view stroke_hex, double stroke_width, std::string_view fill_hex);

// Appends a balloon (stroke "#10101A" 2.5, font "Bangers-Regular", dark text,
// shadow only for the impact shape) and returns its index in the list. No tail
// leaves `balloonTails` a present, empty list, so nothing draws a legacy tail.
std::size_t template_balloon(std::vector<ComicElement>& elements, std::string_view text, double x, double y,
                             double width, double height, BalloonShape shape,
                             const std::optional<ComicBalloonTail>& tail, std::string_view fill_hex,
                             std::optional<std::string_view> gradient_end_hex, double font_size,
                             double rotation_degrees);

// Appends a caption (stroke "#1C1620", square corners, shadow). Note the order:
// rotation before font size.
void template_caption(std::vector<ComicElement>& elements, std::string_view text, double x, double y,
                      double width, double height, BalloonShape shape, std::string_view fill_hex,
                      std::string_view text_hex, double rotation_degrees, double font_size);

// Appends a headline lettering (stroke "#160F18" 2, font "Bangers-Regular", no shadow).
void template_lettering(std::vector<ComicElement>& elements, std::string_view text, double x, double y,
                        double width, double height, double font_size, std::string_view fill_hex,
                        std::optional<std::string_view> gradient_end_hex, double rotation_degrees, double warp,
                        double depth);

}  // namespace vantrel
