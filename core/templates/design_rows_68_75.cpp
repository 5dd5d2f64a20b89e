// Element rows of designs 68 to 75 (design 74: the rows after its six borrowed panels).
#include "templates/design_rows.h"

namespace vantrel::design {
namespace {

// Design 69's photo panels slant alternately.
constexpr CanvasPoint kSlantLeft69[] = {{0.16, 0}, {1, 0}, {0.84, 1}, {0, 1}};
// The mirror image of kSlantLeft69 (each x becomes 1 - x), with the points again listed from the
// top left through the top right. Rows keep only a span of these arrays, so both must outlive
// every row that names them, which namespace scope ensures.
constexpr CanvasPoint kSlantRight69[] = {{0, 0}, {0.84, 0}, {1, 1}, {0.16, 1}};

// The first three captions repeat the rotation of the panel they lie on (2, -5 and 4), so turning
// a panel means turning its caption too. The last caption lies below the second panel's frame,
// which ends at 507 + 395 = 902, and stays level. The panel frames overlap on purpose of the
// layout: the first reaches down to 557 while the second starts at 507.
constexpr Row kRows68[] = {
    P(72, 141, 535, 416, "#8F381B", 6, "#E1E7ED", 2),
    P(435, 507, 244, 395, "#8F381B", 6, "#E1E7ED", -5),
    P(42, 556, 420, 405, "#8F381B", 6, "#E1E7ED", 4),
    L(24, 10, 672, 145, "THE LOST ATLAS", "#FFEF46", "#F43C16", 69, 0, 0.1, 7),
    C(87, 158, 414, 54, "We found the first clue inside an old globe.", BalloonShape::Box, "#FFCF98", "#10131D", 19, 2),
    B(98, 382, 108, 51, "HERE!", BalloonShape::Oval, tip(1.36, -0.36), "#FFCF98", "", 17, 0),
    C(476, 521, 186, 90, "The map led us deep into the forest.", BalloonShape::Box, "#FFCF98", "#10131D", 16, -5),
    B(282, 678, 118, 56, "LOOK!", BalloonShape::Oval, tip(-0.4, 1.42), "#FFCF98", "", 21, 0),
    C(58, 864, 243, 73, "At dusk the trail began to glow.", BalloonShape::Box, "#FFCF98", "#10131D", 16, 4),
    C(479, 926, 219, 67, "Where would you go next?", BalloonShape::Box, "#FFCF98", "#10131D", 16, 0),
};

// Each day is a panel, a label and a caption tied by fixed offsets: the label starts 25 above the
// panel's top and the caption 174 below it. Day 2, for example, has its panel at 262, label at 237
// and caption at 436. Panels in a column are 265 apart, and the right column sits 97 lower than
// the left. Moving a panel therefore means moving its other two rows; the last caption is wider
// and taller than the rest.
constexpr Row kRows69[] = {
    P(40, 165, 306, 206, "#131322", 3, "#E1E7ED", 0).filter(ImageFilter::Noir).freeform(kSlantLeft69),
    P(378, 262, 306, 206, "#131322", 3, "#E1E7ED", 0).filter(ImageFilter::Noir).freeform(kSlantRight69),
    P(40, 430, 306, 206, "#131322", 3, "#E1E7ED", 0).filter(ImageFilter::Noir).freeform(kSlantLeft69),
    P(378, 527, 306, 206, "#131322", 3, "#E1E7ED", 0).filter(ImageFilter::Noir).freeform(kSlantRight69),
    P(40, 695, 306, 206, "#131322", 3, "#E1E7ED", 0).filter(ImageFilter::Noir).freeform(kSlantLeft69),
    L(26, 12, 668, 128, "FIVE DAYS OUT", "#FFEF46", "#F43C16", 92, 0, 0, 7),
    L(20, 140, 165, 64, "DAY 1", "#B7FE54", "#438520", 48, -6, 0, 3),
    C(40, 339, 306, 76, "Monday. We met before sunrise and marked a route.", BalloonShape::Slant, "#FFFCF2", "#10131D", 17, 0),
    L(532, 237, 165, 64, "DAY 2", "#B7FE54", "#438520", 48, -6, 0, 3),
    C(378, 436, 306, 76, "Tuesday. Rain put the whole plan on hold.", BalloonShape::Slant, "#FFFCF2", "#10131D", 17, 0),
    L(20, 405, 165, 64, "DAY 3", "#B7FE54", "#438520", 48, -6, 0, 3),
    C(40, 604, 306, 76, "Wednesday. We took the long way through the market.", BalloonShape::Slant, "#FFFCF2", "#10131D", 17, 0),
    L(532, 502, 165, 64, "DAY 4", "#B7FE54", "#438520", 48, -6, 0, 3),
    C(378, 701, 306, 76, "Thursday. A quiet cove, a red disc and an unexpected guest.", BalloonShape::Slant, "#FFFCF2", "#10131D", 17, 0),
    L(20, 670, 165, 64, "DAY 5", "#B7FE54", "#438520", 48, -6, 0, 3),
    C(40, 869, 637, 99, "Friday. We finally made camp. Our new friend found us again.", BalloonShape::Slant, "#FFFCF2", "#10131D", 19, 0),
};

// Link numbers count rows from 1 with the panel included, which makes two chains here: 2 to 3 to
// 4, and 5 to 6. A row inserted or removed above a target shifts it, so the link numbers must then
// be updated. Only the first balloon of each chain has a tail of its own.
constexpr Row kRows70[] = {
    P(0, 0, 960, 640, "#131322", 0, "#E1E7ED", 0),
    B(304, 14, 264, 92, "WE'RE ALL OUT OF\nCOFFEE...", BalloonShape::Rounded, tip(-0.16, 1.83), "#FFFFFF", "", 22, 0).link(3, -0.12),
    B(752, 117, 148, 64, "WAIT...", BalloonShape::Rounded, kNoTail, "#FFFFFF", "", 22, 0).link(4, -0.52),
    B(640, 525, 289, 88, "THAT'S MY CUP!", BalloonShape::Rounded, kNoTail, "#FFFFFF", "", 22, 0),
    B(396, 314, 165, 72, "UH OH.", BalloonShape::Rough, tip(1.2, -1.2), "#FFF4AA", "", 22, 0).link(6, 0.21),
    B(466, 439, 174, 70, "SORRY!", BalloonShape::Rough, kNoTail, "#FFF4AA", "", 22, 0),
};

// The colour after the fill means different things by row kind: the text colour in a C row, the
// gradient end in a B or L row. The burst reaches x = 701 and y = 913, a little past the panel's
// edges at 697 and 898.
constexpr Row kRows71[] = {
    P(23, 114, 674, 784, "#FAF8F0", 3, "#E1E7ED", 0),
    L(13, 5, 694, 112, "NIGHT RIDER", "#FFEF46", "#F43C16", 96, 0, 0.09, 7),
    L(60, 96, 593, 64, "THE CITY ANNUAL", "#FFFFFF", "", 48, 0, 0, 6),
    L(30, 202, 303, 122, "ZOOM!", "#E1FF70", "#37E777", 92, -23, 0.25, 7),
    C(48, 806, 235, 66, "A special issue from\nthe midnight crew", BalloonShape::Box, "#FFFCF2", "#10131D", 15, 3),
    B(453, 692, 248, 221, "64\nPAGES", BalloonShape::Burst, kNoTail, "#FFEF33", "#FF6419", 44, -11),
};

// The linked balloon in row 5 spans x 460 to 612 and so bridges the gap between the panels, 519 to
// 561. Both panels are listed ahead of it. The style call on a tail replaces only the style; the
// bend stays at the standard 0.35.
constexpr Row kRows72[] = {
    P(22, 22, 497, 320, "#131322", 3, "#E1E7ED", 0),
    P(561, 22, 497, 320, "#131322", 3, "#E1E7ED", 0),
    B(6, 12, 273, 86, "NEED A HAND?", BalloonShape::Rough, tip(1.48, 1.57), "#FFFFFF", "", 22, 0),
    B(173, 244, 181, 114, "GOT IT!", BalloonShape::Burst, tip(-0.06, -0.49), "#FFFFFF", "", 22, 0).link(5, 0.02),
    B(460, 280, 152, 64, "THANKS!", BalloonShape::Oval, kNoTail, "#FFFFFF", "", 22, 0),
    B(352, 177, 163, 86, "GOOD LUCK!", BalloonShape::Rough, tip(0.93, -0.85), "#FFFFFF", "", 20, 0),
    B(757, 232, 212, 116, "GO! GO!", BalloonShape::Burst, tip(-0.14, -0.64).style(TailStyle::Pointed), "#FFFFFF", "", 22, 0),
    L(759, 10, 306, 113, "NOWWWW!", "#FF5158", "#C92F47", 70, -3, 0.16, 7),
};

// The two textless impact shapes and the lettering after them form one burst around (542, 180),
// over the gap between the panels. They are listed from largest to smallest, so each follows the
// shape it lies on; keep that order.
constexpr Row kRows73[] = {
    P(22, 22, 497, 320, "#131322", 3, "#E1E7ED", 0),
    P(561, 22, 497, 320, "#131322", 3, "#E1E7ED", 0),
    B(25, 14, 250, 84, "WATCH THIS...", BalloonShape::Rounded, tip(0.89, 1.9).bend(0.77), "#FFFFFF", "", 22, 0),
    B(873, 7, 192, 105, "UH OH!", BalloonShape::Thought, tip(-0.36, 1.45).style(TailStyle::Dots), "#FFFFFF", "", 22, 0),
    B(369, 10, 345, 343, "", BalloonShape::Impact, kNoTail, "#FF4825", "", 24, 0),
    B(405, 48, 275, 264, "", BalloonShape::Impact, kNoTail, "#FFED22", "", 24, 0),
    L(420, 109, 245, 136, "BAM!", "#FFFFFF", "", 110, -12, 0, 6),
    L(88, 266, 317, 87, "VRRROOM!", "#FFEF46", "#F43C16", 60, -4, -0.18, 7),
};

// Link numbers count the six borrowed panels as well, so the first row here is element 7. The
// eighth row is element 14, and its link to 15 means the row right after it. A change in the
// number of borrowed panels would shift that target.
constexpr Row kRows74[] = {
    C(25, 30, 252, 64, "Our question began on Earth.", BalloonShape::Cut, "#FFFCF2", "#10131D", 17, 0),
    C(406, 41, 271, 50, "Could we grow food in orbit?", BalloonShape::Slant, "#FFFCF2", "#10131D", 17, 0),
    B(178, 193, 228, 120, "LET'S TEST IT!", BalloonShape::Burst, tip(1.33, -0.62).style(TailStyle::Lightning), "#FFFFFF", "", 22, 0),
    C(42, 330, 259, 53, "Step one. Choose the seeds.", BalloonShape::Box, "#FFFCF2", "#10131D", 17, 0),
    B(27, 486, 207, 95, "WHAT ABOUT\nGRAVITY?", BalloonShape::Rounded, tip(1.4, -0.82), "#FFFFFF", "", 20, 0),
    B(450, 450, 245, 111, "THE ROOTS CAN\nSTILL FIND WATER.", BalloonShape::Rounded, tip(0.67, -0.8), "#FFFFFF", "", 20, 0),
    C(22, 621, 212, 57, "Three weeks later...", BalloonShape::Box, "#FFFCF2", "#10131D", 17, -8),
    B(94, 777, 201, 114, "A SPROUT!", BalloonShape::Impact, tip(0.5, -0.62), "#FFFFFF", "", 22, 0).link(15, -0.39),
    B(421, 819, 211, 67, "AND ANOTHER!", BalloonShape::Rounded, kNoTail, "#FFFFFF", "", 22, 0),
};

// Before rotation the upper two panels both end at y = 501 and the lower two at 861, so a change
// to a panel's top needs a matching change to its height. The closing caption starts below them at
// 907 and is the one with light text on a dark fill.
constexpr Row kRows75[] = {
    P(34, 266, 156, 235, "#131322", 3, "#E1E7ED", -2),
    P(203, 249, 143, 252, "#131322", 3, "#E1E7ED", -3),
    P(34, 513, 309, 348, "#131322", 3, "#E1E7ED", 0),
    P(364, 228, 320, 633, "#131322", 3, "#E1E7ED", 1),
    L(25, 18, 670, 105, "MAKE ROOM FOR EVERYONE", "#FFEF46", "#F43C16", 68, -2, 0.06, 7),
    C(51, 122, 614, 45, "A small invitation can change the whole game.", BalloonShape::Slant, "#FFFCF2", "#10131D", 18, 0),
    B(43, 188, 254, 102, "CAN I PLAY?", BalloonShape::Oval, tip(0.68, 2.26).style(TailStyle::Pointed), "#FFFFFF", "", 22, 0),
    B(397, 172, 254, 110, "OF COURSE!", BalloonShape::Oval, tip(-0.22, 2.2), "#FFFFFF", "", 22, 0),
    B(94, 727, 168, 108, "YES!", BalloonShape::Burst, tip(0.04, -1.21).style(TailStyle::Lightning), "#FFFFFF", "", 24, 0),
    B(492, 555, 186, 91, "MY TEAM!", BalloonShape::Thought, tip(0.9, -1.36).style(TailStyle::Dots), "#FFFFFF", "", 22, 0),
    C(51, 907, 615, 77, "PASS THE BALL. SHARE THE FIELD.", BalloonShape::Box, "#152039", "#FFFFFF", 19, 0),
};

}  // namespace

// The spans point at constant arrays with static lifetime, so callers may keep them. An id outside
// 68 to 75 gives an empty span rather than an error, and 74 gives just its nine own rows.
std::span<const Row> rows_68_to_75(int id) {
  switch (id) {
    case 68: return kRows68;
    case 69: return kRows69;
    case 70: return kRows70;
    case 71: return kRows71;
    case 72: return kRows72;
    case 73: return kRows73;
    case 74: return kRows74;
    case 75: return kRows75;
    default: return {};
  }
}

}  // namespace vantrel::design
