// Element rows of designs 76 to 83.
#include "templates/design_rows.h"

namespace vantrel::design {
namespace {

// The P rows start at x 36, 378 and 720, a step of 342 made of the 322 width and a 20 gap.
// Positions are in the units of this design's 1080 by 710 page in kPages, so resizing the page
// there does not move them.
constexpr Row kRows76[] = {
    L(36, 12, 1008, 130, "COMIC CLUB", "#FFF4BA", "#FF981F", 96, 0, 0.06, 7),
    P(36, 164, 322, 432, "#FFF6DB", 5, "#E1E7ED", 0),
    P(378, 164, 322, 432, "#FFF6DB", 5, "#E1E7ED", 0),
    P(720, 164, 322, 432, "#FFF6DB", 5, "#E1E7ED", 0),
    C(39, 624, 363, 54, "THREE STORIES  /  ONE NIGHT", BalloonShape::Slant, "#FFE54A", "#10131D", 18, 0),
};

// A three by three grid with columns at 14, 248 and 482 (224 wide, 10 apart) and rows at 14, 328
// and 642 (304 high, 10 apart). It ends at 706 and 946, which leaves the same 14 margin on the far
// sides of the 720 by 960 page.
constexpr Row kRows77[] = {
    P(14, 14, 224, 304, "#131322", 3, "#E1E7ED", 0),
    C(14, 14, 224, 44, "One morning...", BalloonShape::Box, "#FFDF39", "#10131D", 17, 0),
    P(248, 14, 224, 304, "#131322", 3, "#E1E7ED", 0),
    C(248, 14, 224, 44, "A bright idea!", BalloonShape::Box, "#FFDF39", "#10131D", 17, 0),
    P(482, 14, 224, 304, "#131322", 3, "#E1E7ED", 0),
    C(482, 14, 224, 44, "Full speed!", BalloonShape::Box, "#FFDF39", "#10131D", 17, 0),
    P(14, 328, 224, 304, "#131322", 3, "#E1E7ED", 0),
    P(248, 328, 224, 304, "#131322", 3, "#E1E7ED", 0),
    P(482, 328, 224, 304, "#131322", 3, "#E1E7ED", 0),
    P(14, 642, 224, 304, "#131322", 3, "#E1E7ED", 0),
    P(248, 642, 224, 304, "#131322", 3, "#E1E7ED", 0),
    P(482, 642, 224, 304, "#131322", 3, "#E1E7ED", 0),
    B(42, 364, 134, 61, "WHAT?!", BalloonShape::Oval, tip(1.1, 1.5), "#FFFFFF", "", 22, 0),
    L(285, 465, 164, 97, "ZAP!", "#FFEF46", "#F43C16", 58, -12, 0, 7),
    L(503, 845, 173, 81, "THE END", "#FFEF46", "#F43C16", 40, -6, 0, 7),
};

// One P, L and B group set three times, 354 further right each time. Inside a group the L row
// starts 12 and the B row 55 past the P row, as in 368, 380 and 423, so moving a group means
// changing all three rows.
constexpr Row kRows78[] = {
    P(14, 14, 343, 340, "#131322", 3, "#E1E7ED", 0),
    L(26, 16, 120, 68, "TICK", "#D8FF97", "#4CCD2C", 42, -4, 0, 7),
    B(69, 256, 214, 88, "READY?", BalloonShape::Oval, tip(0.65, -0.62), "#FFFFFF", "", 22, 0),
    P(368, 14, 343, 340, "#131322", 3, "#E1E7ED", 0),
    L(380, 16, 120, 68, "TICK", "#D8FF97", "#4CCD2C", 42, -4, 0, 7),
    B(423, 256, 214, 88, "STEADY...", BalloonShape::Oval, tip(0.65, -0.62), "#FFFFFF", "", 22, 0),
    P(722, 14, 343, 340, "#131322", 3, "#E1E7ED", 0),
    L(734, 16, 120, 68, "TICK", "#D8FF97", "#4CCD2C", 42, -4, 0, 7),
    B(777, 256, 214, 88, "GO!", BalloonShape::Oval, tip(0.65, -0.62), "#FFFFFF", "", 22, 0),
};

// The P row spans x 583 to 1037 of the 1080 wide page. The rows to its left end by 25 + 505 = 530,
// which keeps the two halves apart.
constexpr Row kRows79[] = {
    P(583, 32, 454, 305, "#131322", 3, "#E1E7ED", -5),
    L(25, 26, 505, 100, "THE NIGHT SHIFT", "#FFEF46", "#F43C16", 56, -3, 0, 7),
    L(67, 128, 433, 99, "AFTER HOURS!", "#FFEF46", "#F43C16", 56, -5, 0, 7),
    C(50, 262, 375, 62, "A story by the Studio Club", BalloonShape::Box, "#FFFCF2", "#10131D", 19, 2),
    B(869, 235, 191, 100, "HELP!", BalloonShape::Oval, tip(-0.09, -0.4), "#FFEF25", "#FF8922", 24, 0),
};

// Three groups, 279 apart in y (150, 429, 708). In each one the B row starts 39 and the C row 65
// below the P row, while the sides swap: the P rows are at x 73, 303 and 73.
constexpr Row kRows80[] = {
    L(24, 10, 675, 120, "STEP BY STEP", "#FFEF46", "#F43C16", 80, -2, 0, 7),
    P(73, 150, 336, 241, "#FFB51D", 6, "#E1E7ED", -5),
    B(17, 189, 101, 100, "1", BalloonShape::Oval, kNoTail, "#FFE936", "#F78013", 40, 0),
    C(398, 215, 266, 139, "Observe the scene. What do you notice?", BalloonShape::Box, "#FFE188", "#10131D", 18, 0),
    P(303, 429, 336, 241, "#FFB51D", 6, "#E1E7ED", 4),
    B(594, 468, 101, 100, "2", BalloonShape::Oval, kNoTail, "#FFE936", "#F78013", 40, 0),
    C(50, 494, 266, 139, "Follow the action. What has changed?", BalloonShape::Box, "#FFE188", "#10131D", 18, 0),
    P(73, 708, 336, 241, "#FFB51D", 6, "#E1E7ED", -5),
    B(17, 747, 101, 100, "3", BalloonShape::Oval, kNoTail, "#FFE936", "#F78013", 40, 0),
    C(398, 773, 266, 139, "Show your result. Why does it matter?", BalloonShape::Box, "#FFE188", "#10131D", 18, 0),
};

// The C rows straddle the edges of the P rows: the first covers y 149 to 204 across a top edge at
// 174, the last 920 to 975 across a bottom edge at 945. Moving a P row alone breaks that overlap.
constexpr Row kRows81[] = {
    L(22, 10, 676, 132, "THE BIG JUMP", "#FB4433", "#951814", 84, 0, 0, 7),
    P(30, 174, 407, 308, "#131322", 3, "#E1E7ED", 0),
    P(455, 172, 232, 312, "#131322", 3, "#E1E7ED", 0),
    P(29, 520, 305, 201, "#131322", 3, "#E1E7ED", 0),
    P(352, 520, 336, 201, "#131322", 3, "#E1E7ED", 0),
    P(30, 750, 660, 195, "#131322", 3, "#E1E7ED", 0),
    C(21, 149, 229, 55, "EVENT OVERVIEW", BalloonShape::Box, "#FFFCF2", "#10131D", 17, 0),
    C(481, 443, 171, 53, "THE RULES", BalloonShape::Box, "#FFFCF2", "#10131D", 17, 0),
    C(19, 498, 176, 53, "1. Approach", BalloonShape::Box, "#FFFCF2", "#10131D", 17, 0),
    C(345, 498, 177, 53, "2. Take off", BalloonShape::Box, "#FFFCF2", "#10131D", 17, 0),
    C(477, 920, 198, 55, "3. Landing", BalloonShape::Box, "#FFFCF2", "#10131D", 17, 0),
    L(231, 670, 141, 81, "FLY!", "#FFEF46", "#F43C16", 48, -10, 0, 7),
};

// Two rows of two over one row of three, all 10 apart. Both widths fill the same span: 20 + 335 +
// 10 + 335 and 20 + 3 * 220 + 2 * 10 each end at x 700.
constexpr Row kRows82[] = {
    P(20, 20, 335, 303, "#131322", 3, "#E1E7ED", 0),
    P(365, 20, 335, 303, "#131322", 3, "#E1E7ED", 0),
    P(20, 333, 335, 303, "#131322", 3, "#E1E7ED", 0),
    P(365, 333, 335, 303, "#131322", 3, "#E1E7ED", 0),
    P(20, 646, 220, 303, "#131322", 3, "#E1E7ED", 0),
    P(250, 646, 220, 303, "#131322", 3, "#E1E7ED", 0),
    P(480, 646, 220, 303, "#131322", 3, "#E1E7ED", 0),
    B(38, 35, 210, 77, "ONE MORE SONG?", BalloonShape::Rough, tip(0.55, 1.55), "#FFFFFF", "", 21, 0),
    B(423, 40, 189, 80, "JUST ONE.", BalloonShape::Oval, tip(1.04, 1.4), "#FFFFFF", "", 22, 0),
    B(510, 682, 157, 95, "ENCORE!", BalloonShape::Burst, kNoTail, "#FFFFFF", "", 22, 0),
};

// The noir filter is set per row, and append_row copies it onto the finished element.
constexpr Row kRows83[] = {
    P(30, 45, 315, 427, "#EEEDE8", 3, "#E1E7ED", -3).filter(ImageFilter::Noir),
    P(372, 45, 315, 427, "#EEEDE8", 3, "#E1E7ED", 3).filter(ImageFilter::Noir),
    P(30, 501, 315, 427, "#EEEDE8", 3, "#E1E7ED", -3).filter(ImageFilter::Noir),
    P(372, 501, 315, 427, "#EEEDE8", 3, "#E1E7ED", 3).filter(ImageFilter::Noir),
    C(25, 17, 268, 60, "MY DIARY. LOG 1.", BalloonShape::Slant, "#FFFCF2", "#10131D", 18, 0),
    B(317, 358, 311, 108, "WHAT HAPPENED?", BalloonShape::Oval, tip(0.77, -0.35), "#FFFFFF", "", 22, 0),
    B(39, 507, 196, 100, "THE CLUE!", BalloonShape::Rough, tip(0.7, 1.58), "#C61727", "", 22, 0),
    L(439, 804, 253, 110, "AH-HA!", "#FFEF46", "#F43C16", 62, -9, 0, 7),
};

}  // namespace

// The spans view constants with static storage, so callers may keep them without copying.
std::span<const Row> rows_76_to_83(int id) {
  switch (id) {
    case 76: return kRows76;
    case 77: return kRows77;
    case 78: return kRows78;
    case 79: return kRows79;
    case 80: return kRows80;
    case 81: return kRows81;
    case 82: return kRows82;
    case 83: return kRows83;
    // An id without a case yields an empty span, so append_rows adds nothing and reports nothing.
    // A new design needs its case here as well as its array.
    default: return {};
  }
}

}  // namespace vantrel::design
