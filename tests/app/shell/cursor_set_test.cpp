/*
 * Checks drawn cursors pixel by pixel, then the choice between the canvas's cursor and ImGui's.
 * The drawing test samples sizes and colours instead of comparing with stored images, so small
 * changes of shape can pass.
 */
#include "app/shell/cursor_set.h"

#include <gtest/gtest.h>

#include "app/bridge/core_bridge.h"

namespace vantrel {
namespace {

// Pixels lie row by row, four bytes each with alpha last, so (7, 7) at size 32 is byte (7 * 32 +
// 7) * 4 + 3 = 927. Both coordinates must be below b.size.
std::uint8_t alpha_at(const CursorBitmap& b, int x, int y) {
  return b.rgba[(static_cast<std::size_t>(y) * b.size + x) * 4 + 3];
}

TEST(CursorSetTest, DrawnCursorsAreInkWithAWhiteRimAroundTheHotSpot) {
  const DrawnCursor shapes[] = {DrawnCursor::ResizeNWSE, DrawnCursor::ResizeNESW, DrawnCursor::Move,
                                DrawnCursor::OpenHand, DrawnCursor::Grabbing};
  for (DrawnCursor shape : shapes) {
    for (int size : {8, 32, 48}) {
      CursorBitmap b = draw_cursor(shape, size);
      // Sizes under 16 are raised: 8 gives a bitmap 16 wide with its hot spot at 8.
      int expected = std::max(size, 16);
      ASSERT_EQ(b.size, expected);
      ASSERT_EQ(b.rgba.size(), static_cast<std::size_t>(expected) * expected * 4);
      EXPECT_EQ(b.hot_x, expected / 2);
      int ink = 0, rim = 0;
      for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
        // Clear pixels are skipped. Red alone separates the rest: 0 is ink, anything else is rim.
        if (b.rgba[i + 3] == 0) continue;
        (b.rgba[i] == 0 ? ink : rim) += 1;
      }
      EXPECT_GT(ink, expected);  // a visible shape
      EXPECT_GT(rim, expected);  // readable on dark backgrounds
      // The corners of the bitmap stay clear.
      EXPECT_EQ(alpha_at(b, 0, expected - 1), 0);
      EXPECT_EQ(alpha_at(b, expected - 1, expected - 1), 0);
    }
  }
  // The diagonal arrows point along their diagonal.
  CursorBitmap nwse = draw_cursor(DrawnCursor::ResizeNWSE, 32);
  // Row 0 is the top, so (7, 7) is upper left and (24, 7) its mirror image at upper right.
  EXPECT_EQ(alpha_at(nwse, 7, 7), 255);
  EXPECT_EQ(alpha_at(nwse, 24, 7), 0);
  CursorBitmap nesw = draw_cursor(DrawnCursor::ResizeNESW, 32);
  EXPECT_EQ(alpha_at(nesw, 24, 7), 255);
  EXPECT_EQ(alpha_at(nesw, 7, 7), 0);
  // Writes the shapes out as PNG files only when the variable is set; the result is not checked.
  if (const char* out = std::getenv("VANTREL_CURSOR_PNGS")) {
    int i = 0;
    for (DrawnCursor shape : shapes) {
      CursorBitmap b = draw_cursor(shape, 32);
      (void)bridge::write_rgba_png(std::string(out) + "/cursor" + std::to_string(i++) + ".png", 32, 32, b.rgba);
    }
  }
}

TEST(CursorSetTest, TheCanvasRequestWinsOverImGuisCursor) {
  struct Case {
    std::optional<CanvasCursor> canvas;
    ImGuiMouseCursor imgui;
    ShownCursor shown;
  };
  // Without a canvas request ImGui's cursor decides, and NotAllowed shows as the arrow. With one,
  // even TextInput gives way.
  const Case cases[] = {
      {std::nullopt, ImGuiMouseCursor_Arrow, ShownCursor::Arrow},
      {std::nullopt, ImGuiMouseCursor_TextInput, ShownCursor::TextInput},
      {std::nullopt, ImGuiMouseCursor_ResizeNWSE, ShownCursor::ResizeNWSE},
      {std::nullopt, ImGuiMouseCursor_ResizeAll, ShownCursor::Move},
      {std::nullopt, ImGuiMouseCursor_NotAllowed, ShownCursor::Arrow},
      {std::nullopt, ImGuiMouseCursor_None, ShownCursor::Hidden},
      {CanvasCursor::Grabbing, ImGuiMouseCursor_TextInput, ShownCursor::Grabbing},
      {CanvasCursor::OpenHand, ImGuiMouseCursor_Arrow, ShownCursor::OpenHand},
      {CanvasCursor::ResizeNESW, ImGuiMouseCursor_Arrow, ShownCursor::ResizeNESW},
  };
  for (const Case& c : cases) EXPECT_EQ(shown_cursor(c.canvas, c.imgui), c.shown);
}

}  // namespace
}  // namespace vantrel
