// Draws the program icon (512 x 512 RGBA PNG) with cairo. Run once; the PNG
// beside it is what the program carries:
//   g++ -std=c++20 make_icon.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make_icon && /tmp/make_icon vantrel.png
#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace {

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "vantrel.png";
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 512);
  cairo_t* cr = cairo_create(s);

  // Tile: a blue-to-violet gradient square with round corners.
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 512, 512);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0x15 / 255.0, 0x5B / 255.0, 0xD0 / 255.0);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0x6D / 255.0, 0x28 / 255.0, 0xD9 / 255.0);
  rounded_rect(cr, 16, 16, 480, 480, 104);
  cairo_set_source(cr, bg);
  cairo_fill(cr);
  cairo_pattern_destroy(bg);

  // Halftone dots in the lower right corner.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.14);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double r = 3.0 + 1.2 * (x + y);
      cairo_arc(cr, 300 + x * 24, 300 + y * 24, std::fmin(r, 11.0), 0, 2 * M_PI);
      cairo_fill(cr);
    }

  // Speech balloon with its tail, ink outline.
  cairo_save(cr);
  cairo_translate(cr, 256, 226);
  cairo_scale(cr, 1.0, 0.74);
  cairo_arc(cr, 0, 0, 170, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_move_to(cr, 170, 320);
  cairo_line_to(cr, 118, 420);
  cairo_line_to(cr, 250, 340);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 14);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 0x1F / 255.0, 0x23 / 255.0, 0x28 / 255.0);
  cairo_stroke(cr);

  // A bold "V" in coral inside the balloon.
  cairo_move_to(cr, 176, 140);
  cairo_line_to(cr, 232, 140);
  cairo_line_to(cr, 256, 238);
  cairo_line_to(cr, 280, 140);
  cairo_line_to(cr, 336, 140);
  cairo_line_to(cr, 284, 316);
  cairo_line_to(cr, 228, 316);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0xFF / 255.0, 0x6B / 255.0, 0x57 / 255.0);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 10);
  cairo_set_source_rgb(cr, 0x1F / 255.0, 0x23 / 255.0, 0x28 / 255.0);
  cairo_stroke(cr);

  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(s, out);
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "could not write %s\n", out);
    return 1;
  }
  return 0;
}
