/*
 * Builds a one-page comic entirely from literals and embedded pictures. Small helpers each make
 * one kind of element, set its frame and style, and return it by value; the page builder appends
 * the results, and the project builder wraps that page with an id, a title and times. Nothing is
 * shared between calls, and ids are drawn afresh, so two calls give the same content under
 * different page and project ids.
 */
#include "model/sample_project.h"

#include "assets/embedded_assets.h"

namespace vantrel {
namespace {

CanvasRect rect(double x, double y, double w, double h) { return CanvasRect{{x, y}, {w, h}}; }

ComicElement photo_panel(CanvasRect frame, const char* fill_hex, std::string_view asset) {
  // The point passed here does not decide the panel's place, because the whole frame is replaced
  // right after.
  ComicElement e = ComicElement::create(ElementKind::Panel, {0, 0});
  e.frame = frame;
  e.fillHex = fill_hex;
  e.strokeWidth = 3.0;
  auto bytes = embedded_asset(asset);
  e.set_image(ImageData(bytes.data(), bytes.size()));
  return e;
}

ComicElement lettering(CanvasRect frame, const char* text, double stroke_width, double font_size, double rotation,
                       double warp, const char* gradient_end_hex) {
  ComicElement e = ComicElement::create(ElementKind::Lettering, {0, 0});
  e.frame = frame;
  e.text = text;
  e.fillHex = "#FFE064";
  e.strokeHex = "#101216";
  e.strokeWidth = stroke_width;
  e.fontSize = font_size;
  e.rotationDegrees = rotation;
  e.letteringWarp = warp;
  e.letteringDepth = 4.0;
  // The artwork part can be absent, so it is tested before use; without it the lettering keeps its
  // plain fill and the gradient end is dropped.
  if (e.artwork) e.artwork->gradientEndHex = gradient_end_hex;
  return e;
}

ComicElement caption(CanvasRect frame, const char* text, const char* fill_hex, double font_size, BalloonShape shape) {
  ComicElement e = ComicElement::create(ElementKind::Caption, {0, 0});
  e.frame = frame;
  e.text = text;
  e.fillHex = fill_hex;
  e.strokeHex = "#101216";
  e.fontName = "BebasNeue-Regular";
  e.fontSize = font_size;
  // Shape, white text and shadow belong to the artwork part; when it is absent, the frame, text,
  // colours and font set above still apply.
  if (e.artwork) {
    e.artwork->shape = shape;
    e.artwork->textHex = "#FFFFFF";
    e.artwork->shadow = true;
  }
  return e;
}

// The tip lies in the balloon's unit frame, below it.
ComicElement balloon(CanvasRect frame, const char* text, double font_size, CanvasPoint tip, double bend) {
  ComicElement e = ComicElement::create(ElementKind::Balloon, {0, 0});
  e.frame = frame;
  e.text = text;
  e.fontSize = font_size;
  if (e.artwork) {
    e.artwork->shape = BalloonShape::Oval;
    e.artwork->shadow = true;
  }
  ComicBalloonTail tail = ComicBalloonTail::create();
  tail.tip = tip;
  tail.bend = bend;
  // Assigning a whole new vector, not appending, leaves the balloon with exactly one tail whatever
  // it held before.
  e.balloonTails = std::vector<ComicBalloonTail>{tail};
  return e;
}

}  // namespace

ComicPage build_sample_page() {
  ComicPage page;
  page.id = Uuid::random_v4();
  page.name = "Rooftop Express";
  page.width = 792.0;
  page.height = 612.0;
  page.backgroundHex = "#FFFDF5";
  page.texture = PageTexture::None;
  page.bleed = 0.0;
  page.safeAreaInset = 18.0;
  auto& el = page.elements;
  // The panels form a two by two grid with gutters of 12: the left column ends at 28 + 468 = 496
  // and the right starts at 508, ending at 764, which leaves 28 to the edge of the 792 wide page.
  // Changing one frame means adjusting its neighbours.
  el.push_back(photo_panel(rect(28, 86, 468, 256), "#E9EEF5", kSamplePhotoAssets[0]));
  el.push_back(photo_panel(rect(508, 86, 256, 256), "#DDE7F5", kSamplePhotoAssets[1]));
  el.push_back(photo_panel(rect(28, 354, 468, 230), "#F0E7DC", kSamplePhotoAssets[2]));
  el.push_back(photo_panel(rect(508, 354, 256, 230), "#E5E7EB", kSamplePhotoAssets[3]));
  el.push_back(lettering(rect(36, 14, 420, 62), "ROOFTOP EXPRESS", 3.2, 46, 0, 0.12, "#FF9F1C"));
  el.push_back(caption(rect(508, 22, 256, 46), "ONE LAST DELIVERY.", "#D62828", 21, BalloonShape::Box));
  // The tip scales with the frame: (1.12, 1.38) of 160 by 66 at (48, 102) lands near (227, 193),
  // right of and below the balloon.
  el.push_back(balloon(rect(48, 102, 160, 66), "MOVE, PIP!", 14, {1.12, 1.38}, 0.25));
  el.push_back(lettering(rect(340, 266, 148, 68), "WHOOSH!", 3.0, 34, -6, 0.22, "#FF6B57"));
  el.push_back(caption(rect(42, 368, 204, 44), "THE CITY WON'T WAIT.", "#147A64", 19, BalloonShape::Slant));
  el.push_back(balloon(rect(560, 366, 152, 68), "WELCOME\nHOME.", 13, {0.42, 1.38}, -0.2));
  return page;
}

ComicProject create_sample_project() {
  ComicProject project;
  const UtcTimestamp now = UtcTimestamp::now();  // one read: both stamps are equal
  project.formatVersion = 2;
  project.id = Uuid::random_v4();
  project.title = "Rooftop Express";
  project.createdAt = now;
  project.modifiedAt = now;
  project.pages.push_back(build_sample_page());
  return project;
}

}  // namespace vantrel
