// Table rows of the designed templates: one row per element builder call,
// written in the column order of the design tables (frame, text, shape and
// tail, colours, font size, rotation, further keys), so no builder's argument
// order leaks into the data.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "model/enums.h"
#include "model/geometry.h"

namespace vantrel::design {

// The designs' standard tail; a row states its tip and any difference.
struct TailDesign {
  CanvasPoint tip;
  TailStyle tail_style = TailStyle::Curved;
  double tail_bend = 0.35;
  constexpr TailDesign style(TailStyle s) const { TailDesign t = *this; t.tail_style = s; return t; }
  constexpr TailDesign bend(double b) const { TailDesign t = *this; t.tail_bend = b; return t; }
};
inline constexpr double kTailAnchor = 0.38;
inline constexpr double kTailLength = 0.25;
inline constexpr double kTailWidth = 0.22;

constexpr TailDesign tip(double x, double y) { return TailDesign{CanvasPoint{x, y}}; }
inline constexpr std::optional<TailDesign> kNoTail = std::nullopt;

enum class RowKind : std::uint8_t { Panel, Balloon, Caption, Lettering };

struct Row {
  RowKind kind = RowKind::Panel;
  CanvasRect frame;
  std::string_view text;
  BalloonShape shape = BalloonShape::Oval;
  std::optional<TailDesign> tail;
  std::string_view fill;
  std::string_view second;  // panel stroke, caption text colour, or gradient end ("" = absent)
  double stroke_width = 0.0;
  double font_size = 0.0;
  double rotation = 0.0;
  double warp = 0.0;
  double depth = 0.0;
  std::optional<ImageFilter> image_filter;
  std::optional<FillPattern> fill_pattern;
  std::span<const CanvasPoint> freeform_points;
  int link_to_row = 0;  // 1-based row (= element position) of the next balloon; 0: none
  double link_bend = 0.0;

  constexpr Row filter(ImageFilter f) const { Row r = *this; r.image_filter = f; return r; }
  constexpr Row pattern(FillPattern p) const { Row r = *this; r.fill_pattern = p; return r; }
  constexpr Row freeform(std::span<const CanvasPoint> pts) const { Row r = *this; r.freeform_points = pts; return r; }
  constexpr Row link(int row, double bend) const { Row r = *this; r.link_to_row = row; r.link_bend = bend; return r; }
};

constexpr CanvasRect rect(double x, double y, double w, double h) { return {CanvasPoint{x, y}, CanvasSize{w, h}}; }

constexpr Row P(double x, double y, double w, double h, std::string_view stroke, double stroke_width,
                std::string_view fill, double rotation) {
  Row r;
  r.kind = RowKind::Panel;
  r.frame = rect(x, y, w, h);
  r.second = stroke;
  r.stroke_width = stroke_width;
  r.fill = fill;
  r.rotation = rotation;
  return r;
}

constexpr Row B(double x, double y, double w, double h, std::string_view text, BalloonShape shape,
                std::optional<TailDesign> tail, std::string_view fill, std::string_view gradient_end, double font,
                double rotation) {
  Row r;
  r.kind = RowKind::Balloon;
  r.frame = rect(x, y, w, h);
  r.text = text;
  r.shape = shape;
  r.tail = tail;
  r.fill = fill;
  r.second = gradient_end;
  r.font_size = font;
  r.rotation = rotation;
  return r;
}

constexpr Row C(double x, double y, double w, double h, std::string_view text, BalloonShape shape,
                std::string_view fill, std::string_view text_hex, double font, double rotation) {
  Row r;
  r.kind = RowKind::Caption;
  r.frame = rect(x, y, w, h);
  r.text = text;
  r.shape = shape;
  r.fill = fill;
  r.second = text_hex;
  r.font_size = font;
  r.rotation = rotation;
  return r;
}

constexpr Row L(double x, double y, double w, double h, std::string_view text, std::string_view fill,
                std::string_view gradient_end, double font, double rotation, double warp, double depth) {
  Row r;
  r.kind = RowKind::Lettering;
  r.frame = rect(x, y, w, h);
  r.text = text;
  r.fill = fill;
  r.second = gradient_end;
  r.font_size = font;
  r.rotation = rotation;
  r.warp = warp;
  r.depth = depth;
  return r;
}

// The literal rows of a design (ids 68 to 83; for 74 the rows after its six
// borrowed panels); empty for every other id.
std::span<const Row> rows_68_to_75(int id);
std::span<const Row> rows_76_to_83(int id);

}  // namespace vantrel::design
