// The sample project shown at start-up ("Rooftop Express"), also the starting
// record of a CBZ import.
#pragma once

#include <string_view>

#include "model/records.h"

namespace vantrel {

// The embedded photographs of the sample page's four panels, in panel order.
inline constexpr std::string_view kSamplePhotoAssets[] = {
    "photos/sample_photo_1.webp", "photos/sample_photo_2.webp", "photos/sample_photo_3.webp",
    "photos/sample_photo_4.webp"};

// One page (build_sample_page), title "Rooftop Express", createdAt == modifiedAt
// from a single clock read, fresh id, format version 2.
ComicProject create_sample_project();

// The landscape sample page: four photo panels, two lettering, two captions and
// two balloons, in stacking order (panels at the bottom).
ComicPage build_sample_page();

}  // namespace vantrel
