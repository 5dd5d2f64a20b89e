/*
 * Keeps one optional cursor in a function-local static: a later request replaces an earlier one,
 * and taking it leaves none for the next frame.
 */
#include "app/ui/canvas_cursor.h"

namespace vantrel::ui {

namespace {
std::optional<CanvasCursor>& request() {
  static std::optional<CanvasCursor> cursor;  // one window per program
  return cursor;
}
}  // namespace

void request_canvas_cursor(CanvasCursor cursor) { request() = cursor; }

std::optional<CanvasCursor> take_canvas_cursor() {
  std::optional<CanvasCursor> out = request();
  request().reset();
  return out;
}

}  // namespace vantrel::ui
