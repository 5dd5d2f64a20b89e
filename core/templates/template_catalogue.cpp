/*
 * Holds the name and panel layout of every page template in one table indexed by id, and turns an
 * entry into rectangles on request. Regular layouts are stored as a count and a cell size and
 * expanded by a rule; the others point at explicit rectangle lists. All positions are fractions of
 * the panel area, from 0 to 1. The same rules exist twice, once to check the table while compiling
 * and once to build the lists at run time, so the two must be changed together.
 */
#include "templates/page_template.h"

#include <array>
#include <span>

namespace vantrel {
namespace {

// A constexpr rectangle in fractions of the panel area, kept for the tables and converted to
// CanvasRect only when a list is handed out.
struct URect {
  double x, y, w, h;
};

// Gutter and the panel sizes it implies, stored as constants rather than
// recomputed so every layout reproduces the same doubles.
constexpr double kGutter = 0.028;
// (1 - 0.028) / 2. The sizes serve for heights as well as widths, as in the two by two grids.
constexpr double H = 0.486;                // two across
// (1 - 2 * 0.028) / 3, so three cells and two gutters fill the unit length.
constexpr double T = 0.31466666666666665;  // three across
// (1 - 3 * 0.028) / 4. Changing the gutter means working out all four sizes again.
constexpr double Q = 0.229;                // four across
// (1 - 5 * 0.028) / 6.
constexpr double S = 0.14333333333333334;  // six across

// Columns, Rows and Grid are computed from the entry's count and cell size; List reads its
// rectangles; None has no panels.
enum class Layout : std::uint8_t { None, Columns, Rows, Grid, List };

// Which fields matter depends on the layout: Columns reads w, Rows reads h, Grid reads w, h and
// columns, and List reads rects. The unused ones are left at 0 or empty in the table.
struct TemplateDef {
  std::string_view name;
  Layout layout;
  // For List this must equal the length of rects, which is checked when compiling.
  int count;
  int columns;  // grid only
  double w, h;  // cell size of the rules
  std::span<const URect> rects;  // explicit lists only
};

// Explicit layouts; templates that share one point at the same array.
constexpr URect kRects4[] = {{0, 0, 0.64, 1}, {0.668, 0, 0.332, 0.486}, {0.668, 0.514, 0.332, 0.486}};
// Shared by ids 7, 19, 54, 55, 56 and 70, so an edit here changes all six.
constexpr URect kRects7[] = {{0, 0, 1, 1}};
// Shared by ids 10 and 17. The middle row is 0.324 high instead of 0.31, so that 0.31 + 0.324 +
// 0.31 and two gutters of 0.028 add up to 1.
constexpr URect kRects10[] = {{0, 0, 0.486, 0.31}, {0.514, 0, 0.486, 0.31}, {0, 0.338, 1, 0.324}, {0, 0.69, 0.486, 0.31}, {0.514, 0.69, 0.486, 0.31}};
constexpr URect kRects13[] = {{0, 0, 1, 0.6}, {0, 0.628, 0.486, 0.372}, {0.514, 0.628, 0.486, 0.372}};
constexpr URect kRects14[] = {{0, 0, 0.486, 0.372}, {0.514, 0, 0.486, 0.372}, {0, 0.4, 1, 0.6}};
// The lower row uses thirds rounded to three decimals: 0.315 + 0.314 + 0.315 + 2 * 0.028 = 1. The
// narrower middle panel absorbs the rounding.
constexpr URect kRects15[] = {{0, 0, 1, 0.48}, {0, 0.508, 0.315, 0.492}, {0.343, 0.508, 0.314, 0.492}, {0.685, 0.508, 0.315, 0.492}};
constexpr URect kRects16[] = {{0, 0, 0.315, 0.492}, {0.343, 0, 0.314, 0.492}, {0.685, 0, 0.315, 0.492}, {0, 0.52, 1, 0.48}};
// Spaced by 0.025 rather than kGutter: five strips of 0.18 and four gaps of 0.025 make exactly 1.
constexpr URect kRects18[] = {{0, 0, 1, 0.18}, {0, 0.205, 1, 0.18}, {0, 0.41, 1, 0.18}, {0, 0.615, 1, 0.18}, {0, 0.82, 1, 0.18}};
constexpr URect kRects20[] = {{0, 0, 1, 0.58}, {0, 0.608, 0.486, 0.392}, {0.514, 0.608, 0.486, 0.392}};
constexpr URect kRects21[] = {{0, 0, 0.486, 0.392}, {0.514, 0, 0.486, 0.392}, {0, 0.42, 1, 0.58}};
constexpr URect kRects22[] = {{0, 0, 0.486, 0.31}, {0.514, 0, 0.486, 0.31}, {0, 0.338, 0.486, 0.31}, {0.514, 0.338, 0.486, 0.31}, {0, 0.676, 0.486, 0.324}, {0.514, 0.676, 0.486, 0.324}};
constexpr URect kRects23[] = {{0, 0, 0.3, 0.31}, {0.328, 0, 0.672, 0.31}, {0, 0.338, 1, 0.4}, {0, 0.766, 0.672, 0.234}, {0.7, 0.766, 0.3, 0.234}};
constexpr URect kRects24[] = {{0.08, 0, 0.84, 0.3}, {0, 0.338, 0.46, 0.324}, {0.54, 0.338, 0.46, 0.324}, {0.08, 0.7, 0.84, 0.3}};
// The two stacked panels on the right match the tall one on the left: 0.24 + 0.028 + 0.252 = 0.52.
constexpr URect kRects25[] = {{0, 0, 0.62, 0.52}, {0.648, 0, 0.352, 0.24}, {0.648, 0.268, 0.352, 0.252}, {0, 0.548, 0.3, 0.452}, {0.328, 0.548, 0.672, 0.452}};
// The centre panel starts at 0.18 while the corner panels reach 0.28, so they overlap by 0.1 on
// purpose of the layout's numbers. It stays third in the list, and position decides what is
// assigned to it.
constexpr URect kRects26[] = {{0, 0, 0.28, 0.3}, {0.72, 0, 0.28, 0.3}, {0.18, 0.18, 0.64, 0.64}, {0, 0.7, 0.28, 0.3}, {0.72, 0.7, 0.28, 0.3}};
constexpr URect kRects28[] = {{0, 0, 0.67, 1}, {0.698, 0, 0.302, 0.31}, {0.698, 0.338, 0.302, 0.31}, {0.698, 0.676, 0.302, 0.324}};
constexpr URect kRects29[] = {{0, 0, 1, 0.66}, {0, 0.688, 0.315, 0.312}, {0.343, 0.688, 0.314, 0.312}, {0.685, 0.688, 0.315, 0.312}};
constexpr URect kRects30[] = {{0, 0, 0.58, 0.48}, {0.608, 0, 0.392, 0.48}, {0, 0.508, 0.392, 0.492}, {0.42, 0.508, 0.58, 0.492}};
constexpr URect kRects33[] = {{0.02, 0, 0.44, 0.46}, {0.54, 0.03, 0.44, 0.46}, {0.04, 0.53, 0.44, 0.44}, {0.52, 0.51, 0.44, 0.46}};
constexpr URect kRects35[] = {{0, 0, 0.58, 0.56}, {0.608, 0, 0.392, 0.27}, {0.608, 0.298, 0.392, 0.262}, {0, 0.588, 0.392, 0.412}, {0.42, 0.588, 0.58, 0.412}};
constexpr URect kRects36[] = {{0, 0, 1, 0.48}, {0, 0.508, 0.486, 0.492}, {0.514, 0.508, 0.486, 0.492}};
constexpr URect kRects37[] = {{0, 0, 0.486, 0.78}, {0.514, 0, 0.486, 0.78}, {0, 0.808, 1, 0.192}};
constexpr URect kRects38[] = {{0.02, 0, 0.4, 0.31}, {0.47, 0.02, 0.51, 0.28}, {0, 0.35, 0.54, 0.28}, {0.59, 0.34, 0.39, 0.32}, {0.03, 0.7, 0.43, 0.3}, {0.51, 0.71, 0.47, 0.27}};
// The three narrow panels come first and the tall one last. In the mirrored list below the tall
// one comes first, so the same panel number means a different role in each.
constexpr URect kRects39[] = {{0, 0, 0.3, 0.31}, {0, 0.338, 0.3, 0.31}, {0, 0.676, 0.3, 0.324}, {0.328, 0, 0.672, 1}};
constexpr URect kRects40[] = {{0, 0, 0.672, 1}, {0.7, 0, 0.3, 0.31}, {0.7, 0.338, 0.3, 0.31}, {0.7, 0.676, 0.3, 0.324}};
constexpr URect kRects41[] = {{0, 0, 1, 0.72}, {0, 0.748, 0.315, 0.252}, {0.343, 0.748, 0.314, 0.252}, {0.685, 0.748, 0.315, 0.252}};
constexpr URect kRects42[] = {{0, 0, 0.57, 0.46}, {0.598, 0, 0.402, 0.46}, {0, 0.488, 0.402, 0.512}, {0.43, 0.488, 0.57, 0.512}};
constexpr URect kRects44[] = {{0, 0, 0.62, 0.34}, {0.648, 0, 0.352, 0.34}, {0, 0.368, 0.3, 0.28}, {0.328, 0.368, 0.344, 0.28}, {0.7, 0.368, 0.3, 0.28}, {0, 0.676, 0.48, 0.324}, {0.508, 0.676, 0.492, 0.324}};
// Both panels of a row are 0.6 wide and start at 0 and 0.4, so they share the strip from 0.4 to
// 0.6.
constexpr URect kRects46[] = {{0, 0, 0.6, 0.47}, {0.4, 0, 0.6, 0.47}, {0, 0.53, 0.6, 0.47}, {0.4, 0.53, 0.6, 0.47}};
constexpr URect kRects47[] = {{0, 0, 0.3, 0.3}, {0.7, 0, 0.3, 0.3}, {0.2, 0.2, 0.6, 0.6}, {0, 0.7, 0.3, 0.3}, {0.7, 0.7, 0.3, 0.3}};
constexpr URect kRects48[] = {{0, 0, 1, 0.4}, {0, 0.428, 0.315, 0.272}, {0.343, 0.428, 0.657, 0.272}, {0, 0.728, 0.657, 0.272}, {0.685, 0.728, 0.315, 0.272}};
constexpr URect kRects49[] = {{0, 0, 0.57, 0.3}, {0.598, 0, 0.402, 0.3}, {0, 0.328, 0.402, 0.344}, {0.43, 0.328, 0.57, 0.344}, {0, 0.7, 0.57, 0.3}, {0.598, 0.7, 0.402, 0.3}};
constexpr URect kRects50[] = {{0, 0, 0.65, 0.26}, {0.678, 0, 0.322, 0.26}, {0, 0.288, 0.322, 0.32}, {0.35, 0.288, 0.65, 0.32}, {0, 0.636, 0.48, 0.364}, {0.508, 0.636, 0.236, 0.364}, {0.772, 0.636, 0.228, 0.364}};
constexpr URect kRects51[] = {{0, 0, 0.3, 0.26}, {0.328, 0, 0.344, 0.26}, {0.7, 0, 0.3, 0.26}, {0.12, 0.288, 0.76, 0.712}};
constexpr URect kRects53[] = {{0, 0, 1, 0.38}, {0, 0.408, 0.486, 0.284}, {0.514, 0.408, 0.486, 0.284}, {0, 0.72, 0.486, 0.28}, {0.514, 0.72, 0.486, 0.28}};
// The two panels on the right add up to the one beside them: 0.22 + 0.028 + 0.212 = 0.46.
constexpr URect kRects59[] = {{0, 0, 1, 0.24}, {0, 0.268, 0.486, 0.46}, {0.514, 0.268, 0.486, 0.22}, {0.514, 0.516, 0.486, 0.212}, {0, 0.756, 1, 0.244}};
constexpr URect kRects60[] = {{0, 0, 1, 0.2}, {0, 0.228, 0.315, 0.36}, {0.343, 0.228, 0.314, 0.36}, {0.685, 0.228, 0.315, 0.36}, {0, 0.616, 0.486, 0.384}, {0.514, 0.616, 0.486, 0.384}};
constexpr URect kRects61[] = {{0, 0, 1, 0.18}, {0, 0.208, 0.486, 0.37}, {0.514, 0.208, 0.486, 0.37}, {0, 0.606, 0.315, 0.394}, {0.343, 0.606, 0.314, 0.394}, {0.685, 0.606, 0.315, 0.394}};
constexpr URect kRects62[] = {{0, 0, 1, 0.44}, {0, 0.468, 0.36, 0.532}, {0.388, 0.468, 0.612, 0.252}, {0.388, 0.748, 0.612, 0.252}};
constexpr URect kRects63[] = {{0, 0, 1, 0.68}, {0, 0.708, 0.486, 0.292}, {0.514, 0.708, 0.486, 0.292}};
constexpr URect kRects64[] = {{0, 0, 1, 0.32}, {0, 0.348, 0.315, 0.304}, {0.343, 0.348, 0.314, 0.304}, {0.685, 0.348, 0.315, 0.304}, {0, 0.68, 1, 0.32}};
// The designed page of id 65 computes its panels from the page size with its own margin and gap,
// so an edit here does not move them.
constexpr URect kRects65[] = {{0, 0, 1, 0.486}, {0, 0.514, 0.486, 0.486}, {0.514, 0.514, 0.486, 0.486}};
constexpr URect kRects66[] = {{0.12, 0.12, 0.76, 0.76}};
// The panels overlap slightly: the first ends at y 0.55 while the second starts at 0.5.
constexpr URect kRects68[] = {{0.1, 0.14, 0.74, 0.41}, {0.6, 0.5, 0.34, 0.39}, {0.06, 0.55, 0.58, 0.4}};
// Two staggered columns listed by height, left and right in turn, so panel order follows the
// zigzag down the page.
constexpr URect kRects69[] = {{0.05, 0.16, 0.43, 0.2}, {0.52, 0.25, 0.43, 0.2}, {0.05, 0.42, 0.43, 0.2}, {0.52, 0.52, 0.43, 0.2}, {0.05, 0.68, 0.43, 0.2}};
constexpr URect kRects71[] = {{0.03, 0.12, 0.94, 0.84}};
constexpr URect kRects75[] = {{0.05, 0.26, 0.22, 0.23}, {0.28, 0.24, 0.2, 0.24}, {0.05, 0.5, 0.43, 0.34}, {0.51, 0.22, 0.44, 0.61}};
// Matches the P row of kRows79 as a fraction of its 1080 by 370 page, to two decimals: 583 / 1080
// is about 0.54 and 305 / 370 about 0.82. The two are kept in step by hand.
constexpr URect kRects79[] = {{0.54, 0.09, 0.42, 0.82}};
// Also follows its design rows: 73 / 720 is about 0.10 and 336 / 720 about 0.47.
constexpr URect kRects80[] = {{0.1, 0.15, 0.47, 0.24}, {0.42, 0.43, 0.47, 0.24}, {0.1, 0.71, 0.47, 0.24}};
constexpr URect kRects81[] = {{0.04, 0.18, 0.57, 0.31}, {0.63, 0.17, 0.32, 0.31}, {0.04, 0.52, 0.42, 0.2}, {0.49, 0.52, 0.46, 0.2}, {0.04, 0.76, 0.92, 0.2}};
constexpr URect kRects82[] = {{0.03, 0.02, 0.46, 0.31}, {0.51, 0.02, 0.46, 0.31}, {0.03, 0.34, 0.46, 0.31}, {0.51, 0.34, 0.46, 0.31}, {0.03, 0.66, 0.3, 0.31}, {0.35, 0.66, 0.3, 0.31}, {0.67, 0.66, 0.3, 0.31}};

// The position in the array is the template id, so entries must not be reordered. An entry too
// many fails to compile, but one too few leaves an unnamed, panel-less last entry that the layout
// check accepts.
constexpr std::array<TemplateDef, kPageTemplateCount> kTemplates{{
    {"Blank Page", Layout::None, 0, 0, 0, 0, {}},  // 0
    {"Two Columns", Layout::Columns, 2, 0, H, 0, {}},  // 1
    {"Three-Panel Story", Layout::Rows, 3, 0, 0, T, {}},  // 2
    {"Four-Panel Grid", Layout::Grid, 4, 2, H, H, {}},  // 3
    {"Hero + Sidebar", Layout::List, 3, 0, 0, 0, kRects4},  // 4
    {"Six-Panel Grid", Layout::Grid, 6, 2, H, T, {}},  // 5
    {"Nine-Panel Grid", Layout::Grid, 9, 3, T, T, {}},  // 6
    {"Full-Page Panel", Layout::List, 1, 0, 0, 0, kRects7},  // 7
    {"Two Rows", Layout::Rows, 2, 0, 0, H, {}},  // 8
    {"Three Columns", Layout::Columns, 3, 0, T, 0, {}},  // 9
    {"Five-Panel Grid", Layout::List, 5, 0, 0, 0, kRects10},  // 10
    {"Eight-Panel Grid", Layout::Grid, 8, 2, H, Q, {}},  // 11
    {"Twelve-Panel Grid", Layout::Grid, 12, 3, T, Q, {}},  // 12
    {"Opening Splash", Layout::List, 3, 0, 0, 0, kRects13},  // 13
    {"Closing Splash", Layout::List, 3, 0, 0, 0, kRects14},  // 14
    {"Establishing Shot", Layout::List, 4, 0, 0, 0, kRects15},  // 15
    {"Reveal", Layout::List, 4, 0, 0, 0, kRects16},  // 16
    {"Five Story Beats", Layout::List, 5, 0, 0, 0, kRects10},  // 17
    {"Timeline", Layout::List, 5, 0, 0, 0, kRects18},  // 18
    {"Chapter Opener", Layout::List, 1, 0, 0, 0, kRects7},  // 19
    {"Opening Triptych", Layout::List, 3, 0, 0, 0, kRects20},  // 20
    {"Closing Triptych", Layout::List, 3, 0, 0, 0, kRects21},  // 21
    {"Dialogue Sequence", Layout::List, 6, 0, 0, 0, kRects22},  // 22
    {"Climax", Layout::List, 5, 0, 0, 0, kRects23},  // 23
    {"Flashback", Layout::List, 4, 0, 0, 0, kRects24},  // 24
    {"Chapter Mosaic", Layout::List, 5, 0, 0, 0, kRects25},  // 25
    {"Center Stage", Layout::List, 5, 0, 0, 0, kRects26},  // 26
    {"Photo Triptych", Layout::Columns, 3, 0, T, 0, {}},  // 27
    {"Portrait Feature", Layout::List, 4, 0, 0, 0, kRects28},  // 28
    {"Landscape Feature", Layout::List, 4, 0, 0, 0, kRects29},  // 29
    {"Travel Diary", Layout::List, 4, 0, 0, 0, kRects30},  // 30
    {"Journal Four", Layout::Grid, 4, 2, H, H, {}},  // 31
    {"Before & After", Layout::Columns, 2, 0, H, 0, {}},  // 32
    {"Polaroid Four", Layout::List, 4, 0, 0, 0, kRects33},  // 33
    {"Contact Sheet", Layout::Grid, 6, 3, T, H, {}},  // 34
    {"Family Album", Layout::List, 5, 0, 0, 0, kRects35},  // 35
    {"Panorama Story", Layout::List, 3, 0, 0, 0, kRects36},  // 36
    {"Portrait Pair", Layout::List, 3, 0, 0, 0, kRects37},  // 37
    {"Scrapbook", Layout::List, 6, 0, 0, 0, kRects38},  // 38
    {"Left Action Rail", Layout::List, 4, 0, 0, 0, kRects39},  // 39
    {"Right Action Rail", Layout::List, 4, 0, 0, 0, kRects40},  // 40
    {"Action Splash", Layout::List, 4, 0, 0, 0, kRects41},  // 41
    {"Manga Four", Layout::List, 4, 0, 0, 0, kRects42},  // 42
    {"Webtoon Six", Layout::Rows, 6, 0, 0, S, {}},  // 43
    {"Asymmetric Seven", Layout::List, 7, 0, 0, 0, kRects44},  // 44
    {"Cinematic Strips", Layout::Rows, 4, 0, 0, Q, {}},  // 45
    {"Diagonal Duel", Layout::List, 4, 0, 0, 0, kRects46},  // 46
    {"Impact Center", Layout::List, 5, 0, 0, 0, kRects47},  // 47
    {"Speedline Five", Layout::List, 5, 0, 0, 0, kRects48},  // 48
    {"Manga Six", Layout::List, 6, 0, 0, 0, kRects49},  // 49
    {"Chase Sequence", Layout::List, 7, 0, 0, 0, kRects50},  // 50
    {"Villain Reveal", Layout::List, 4, 0, 0, 0, kRects51},  // 51
    {"Tutorial Steps", Layout::Grid, 6, 2, H, T, {}},  // 52
    {"Interview", Layout::List, 5, 0, 0, 0, kRects53},  // 53
    {"Portrait Poster", Layout::List, 1, 0, 0, 0, kRects7},  // 54
    {"Movie Poster", Layout::List, 1, 0, 0, 0, kRects7},  // 55
    {"Album Cover", Layout::List, 1, 0, 0, 0, kRects7},  // 56
    {"Square Story", Layout::Grid, 4, 2, H, H, {}},  // 57
    {"Storyboard", Layout::Rows, 3, 0, 0, T, {}},  // 58
    {"Newsletter", Layout::List, 5, 0, 0, 0, kRects59},  // 59
    {"Science Report", Layout::List, 6, 0, 0, 0, kRects60},  // 60
    {"Skills Sheet", Layout::List, 6, 0, 0, 0, kRects61},  // 61
    {"Recipe Card", Layout::List, 4, 0, 0, 0, kRects62},  // 62
    {"Event Flyer", Layout::List, 3, 0, 0, 0, kRects63},  // 63
    {"Social Carousel", Layout::List, 5, 0, 0, 0, kRects64},  // 64
    {"Wide Three", Layout::List, 3, 0, 0, 0, kRects65},  // 65
    {"Round Portrait", Layout::List, 1, 0, 0, 0, kRects66},  // 66
    {"Diagonal Six", Layout::Grid, 6, 2, H, T, {}},  // 67
    {"Archive Collage", Layout::List, 3, 0, 0, 0, kRects68},  // 68
    {"Five Days", Layout::List, 5, 0, 0, 0, kRects69},  // 69
    {"Linked Dialogue", Layout::List, 1, 0, 0, 0, kRects7},  // 70
    {"Annual Cover", Layout::List, 1, 0, 0, 0, kRects71},  // 71
    {"Two-Beat Strip", Layout::Columns, 2, 0, H, 0, {}},  // 72
    {"Impact Strip", Layout::Columns, 2, 0, H, 0, {}},  // 73
    {"Science Story", Layout::Grid, 6, 2, H, T, {}},  // 74
    {"Campaign Poster", Layout::List, 4, 0, 0, 0, kRects75},  // 75
    {"Comic Club", Layout::Columns, 3, 0, T, 0, {}},  // 76
    {"Nine Beats", Layout::Grid, 9, 3, T, T, {}},  // 77
    {"Three-Beat Strip", Layout::Columns, 3, 0, T, 0, {}},  // 78
    {"Wide Title Card", Layout::List, 1, 0, 0, 0, kRects79},  // 79
    {"Three Steps", Layout::List, 3, 0, 0, 0, kRects80},  // 80
    {"Sports Guide", Layout::List, 5, 0, 0, 0, kRects81},  // 81
    {"Encore", Layout::List, 7, 0, 0, 0, kRects82},  // 82
    {"Noir Diary", Layout::Grid, 4, 2, H, H, {}},  // 83
}};

constexpr URect rule_rect(const TemplateDef& d, int i) {
  const double p = static_cast<double>(i);
  switch (d.layout) {
    case Layout::Columns: return {(d.w + kGutter) * p, 0.0, d.w, 1.0};
    case Layout::Rows: return {0.0, (d.h + kGutter) * p, 1.0, d.h};
    case Layout::Grid: {
      // A column count below 1 is read as 1, which keeps the remainder and division below from
      // dividing by zero.
      const int c = d.columns < 1 ? 1 : d.columns;
      // Fills across, then down: in a three-column grid i = 7 gives column 1 and row 2, the eighth
      // cell.
      return {(d.w + kGutter) * static_cast<double>(i % c), (d.h + kGutter) * static_cast<double>(i / c), d.w, d.h};
    }
    // Relies on i being below the list's length, which layouts_consistent establishes before it
    // calls this.
    case Layout::List: return d.rects[static_cast<std::size_t>(i)];
    // Ends in the empty rectangle below. The check never gets here, because it refuses a None
    // entry with a nonzero count first.
    case Layout::None: break;
  }
  return {};
}

// Every layout stays inside the unit square and lists as many panels as the
// table says; checked when compiling.
constexpr bool layouts_consistent() {
  for (const TemplateDef& d : kTemplates) {
    // Runs before the loop, since the loop indexes rects with numbers up to count.
    if (d.layout == Layout::List && d.rects.size() != static_cast<std::size_t>(d.count)) return false;
    if (d.layout == Layout::None && d.count != 0) return false;
    for (int i = 0; i < d.count; ++i) {
      const URect r = rule_rect(d, i);
      // Refuses empty panels and any that leave the unit square. The 1e-12 allows for rounding
      // when steps and sizes are summed to 1. Overlap is not tested, as some layouts depend on it.
      if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > 1.0 + 1e-12 || r.y + r.h > 1.0 + 1e-12)
        return false;
    }
  }
  return true;
}
// A wrong table entry stops the build instead of showing up as a misplaced panel.
static_assert(layouts_consistent());

// Only changes the type; the values stay fractions, so scaling to a page is left to the caller.
CanvasRect to_canvas(URect r) { return CanvasRect{CanvasPoint{r.x, r.y}, CanvasSize{r.w, r.h}}; }

// The run-time twin of rule_rect. The compile-time check says something about these lists only as
// long as both use the same formulas.
std::vector<CanvasRect> layout_of(const TemplateDef& d) {
  switch (d.layout) {
    case Layout::None: return {};
    case Layout::Columns: return column_rects(d.count, d.w, kGutter);
    case Layout::Rows: return row_rects(d.count, d.h, kGutter);
    case Layout::Grid: return grid_rects(d.count, d.columns, d.w, d.h, kGutter);
    case Layout::List: break;
  }
  // Reached by List alone, as the other cases return. The order of the table is kept, because
  // panels are assigned by position.
  std::vector<CanvasRect> out;
  out.reserve(d.rects.size());
  for (const URect& r : d.rects) out.push_back(to_canvas(r));
  return out;
}

}  // namespace

// Full-height columns, each starting one width and one gutter after the last: 0.486 and 0.028 give
// starts at 0 and 0.514. A count of zero or less gives an empty list.
std::vector<CanvasRect> column_rects(int n, double w, double g) {
  std::vector<CanvasRect> out;
  for (int i = 0; i < n; ++i) out.push_back(to_canvas({(w + g) * static_cast<double>(i), 0.0, w, 1.0}));
  return out;
}

// Full-width rows, with the step taken downwards. Six rows of 0.14333 start 0.17133 apart, so the
// last begins near 0.85667 and ends at 1 apart from rounding.
std::vector<CanvasRect> row_rects(int n, double h, double g) {
  std::vector<CanvasRect> out;
  for (int i = 0; i < n; ++i) out.push_back(to_canvas({0.0, (h + g) * static_cast<double>(i), 1.0, h}));
  return out;
}

// The last row may be partly filled: five panels in two columns put the fifth alone at column 0,
// row 2.
std::vector<CanvasRect> grid_rects(int n, int columns, double w, double h, double g) {
  // The same guard as in rule_rect, needed here too because this function can be called with any
  // column count.
  const int c = columns < 1 ? 1 : columns;
  std::vector<CanvasRect> out;
  for (int i = 0; i < n; ++i)
    out.push_back(to_canvas({(w + g) * static_cast<double>(i % c), (h + g) * static_cast<double>(i / c), w, h}));
  return out;
}

// Needs no range check, since a PageTemplate can only hold 0 to 83. The view points at a literal,
// so it stays valid.
std::string_view PageTemplate::name(PageTemplate t) { return kTemplates[t.id()].name; }

std::vector<CanvasRect> PageTemplate::panel_rects(PageTemplate t) { return layout_of(kTemplates[t.id()]); }

}  // namespace vantrel
