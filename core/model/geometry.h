// Points, sizes and rectangles of the document, in page points (72 to the inch)
// or in an element's unit frame, all in double precision.
#pragma once

namespace vantrel {

struct CanvasPoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const CanvasPoint&) const = default;
};

struct CanvasSize {
  double width = 0.0;
  double height = 0.0;
  bool operator==(const CanvasSize&) const = default;
};

struct CanvasRect {
  CanvasPoint origin;  // top-left corner in page space
  CanvasSize size;
  bool operator==(const CanvasRect&) const = default;
};

}  // namespace vantrel
