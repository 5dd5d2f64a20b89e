/*
 * Checks that a whole project survives writing to JSON text and reading back, and pins the exact
 * text written and the exact messages given on bad input. Two builders make a project with the
 * optional keys filled in, and the fault tests put a fixed head of valid keys before the part that
 * varies. Text goes through read_document_json, which returns either a project or an error string
 * with line and column, so changes to spacing, key order or wording show up here. Several tests
 * also hand their text to test::save_corpus.
 */
#include "model/document_json.h"

#include <gtest/gtest.h>

#include <cmath>

#include "json/uuid_text.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// Dereferences the parse result without looking at it, so pass only literals that are valid UUIDs.
Uuid uuid(std::string_view text) { return *parse_uuid_text(text); }

// An element with every one of its 47 keys present.
ComicElement full_element(int n) {
  // Ids are random, so the text differs from run to run. Tests that use this element must compare
  // against the value they built, or search for pieces without ids, instead of a fixed document.
  ComicElement e;
  e.id = Uuid::random_v4();
  // The remainder keeps the cast within 0 to 5. full_project passes 0 to 3, so four different
  // kinds appear on each filled page.
  e.kind = static_cast<ElementKind>(n % 6);
  // The height is 0.1 + 0.2, which as a double is 0.30000000000000004. It needs 17 significant
  // digits to read back as the same double, so a writer that rounds to fewer would change the
  // value.
  e.frame = {{10.5 * n, -3.0}, {200.0, 0.1 + 0.2}};
  e.text = "Line one\n\"Quoted\" \\ é漫 \x1b tab\t";
  e.fillHex = "#FFFDF9";
  e.strokeHex = "#10131D80";
  e.strokeWidth = 3.5;
  e.cornerRadius = 0.0;
  e.rotationDegrees = -12.25;
  e.opacity = 0.75;
  e.isLocked = true;
  e.imageStoragePath = "Assets/" + e.id.to_string() + ".image";
  e.assetIdentifier = "sticker/star";
  e.imageContentMode = ImageContentMode::Fit;
  e.imageScale = 1e-6;
  e.imageOffsetX = 1e20;
  // Negative zero compares equal to zero, so comparing numbers cannot notice a lost sign. Only the
  // text differs, as "-0.0" against "0.0", which is why the round-trip test also writes the
  // project a second time.
  e.imageOffsetY = -0.0;
  e.imageFilter = ImageFilter::Halftone;
  e.imageFilterIntensity = 0.8;
  e.instantAlphaEnabled = false;
  e.instantAlphaTolerance = 0.12;
  e.imageExposure = -0.5;
  e.imageContrast = 1.1;
  e.imageSaturation = 0.9;
  e.imageWarmth = 0.05;
  e.imageRotationQuarterTurns = -3;
  e.imageFlipHorizontal = true;
  e.imageFlipVertical = false;
  e.fontName = "Bangers";
  e.fontSize = 24.0;
  e.lineHeightMultiplier = 1.15;
  e.balloonTailAnchor = 0.38;
  e.balloonTailLength = 0.28;
  e.balloonTailWidth = 0.24;
  e.balloonTailReversed = true;
  // One tail is given only an id and the other also a bend, a tip and a style, so both the short
  // and the long form of a tail pass through the same list.
  ComicBalloonTail plain;
  plain.id = Uuid::random_v4();
  ComicBalloonTail tipped;
  tipped.id = Uuid::random_v4();
  tipped.bend = -1.0;
  tipped.tip = CanvasPoint{0.5, 1.4};
  tipped.style = TailStyle::Lightning;
  e.balloonTails = std::vector<ComicBalloonTail>{plain, tipped};
  e.clipsToPanel = true;
  ComicArtwork art;
  art.shape = BalloonShape::Headline;
  art.textHex = "#10131D";
  art.gradientEndHex = "#FF0000";
  art.shadow = true;
  art.nextBalloonId = Uuid::random_v4();
  art.bridgeBend = 0.15;
  e.artwork = art;
  e.fillPattern = FillPattern::Speedlines;
  e.strokeStyle = StrokeStyle::DryBrush;
  e.decorativeCapEnabled = false;
  e.letteringMode = LetteringMode::Multiline;
  e.letteringWarp = 0.3;
  e.glyphTiltDegrees = 7.0;
  e.letteringShear = -0.2;
  e.letteringDepth = 16.0;
  e.freeformPoints = std::vector<CanvasPoint>{{0, 0}, {1, 0.1}, {0.9, 1}, {0, 1}};
  return e;
}

ComicProject full_project() {
  ComicProject p;
  // Differs from 2, the value a project has when nothing sets it, so a reader that ignored the key
  // would be noticed.
  p.formatVersion = 7;
  p.id = Uuid::random_v4();
  p.title = "Every key";
  // The second field holds nanoseconds. 123000000 is written as .123, while 123456700 on the next
  // line needs nine digits and is written as .123456700, trailing zeros included.
  p.createdAt = UtcTimestamp{1714550400, 123000000};
  p.modifiedAt = UtcTimestamp{1714550401, 123456700};
  for (int i = 0; i < 3; ++i) {
    ComicPage page;
    page.id = Uuid::random_v4();
    page.name = "Page " + std::to_string(i + 1);
    page.width = 792;
    page.height = 612.5;
    page.backgroundHex = "#FFFDF5";
    page.backgroundGradientEndHex = "#000000";
    // The first page holds a texture whose value is None, which is not the same as having no
    // texture: it is written as "none" and has to come back as a present value.
    page.texture = i == 0 ? PageTexture::None : PageTexture::RadialSwirl;
    // Zero is a present value here, so the key must be written and must not be dropped as if it
    // were unset.
    page.bleed = 0.0;
    page.safeAreaInset = 18.0;
    for (int k = 0; k < 4; ++k) page.elements.push_back(full_element(k));
    p.pages.push_back(page);
  }
  // Has an empty name and no elements and leaves the optional keys unset. It must stay the last
  // page, because the round-trip test looks for its empty element list directly followed by the
  // end of the document.
  ComicPage empty;
  empty.id = Uuid::random_v4();
  empty.name = "";
  p.pages.push_back(empty);
  return p;
}

// Compares twice: the values after one read, then the text after a second write. The second check
// catches what equality of values misses, such as the sign of zero.
TEST(DocumentJson, EveryOptionalKeyRoundTripsByteForByte) {
  const ComicProject project = full_project();
  const std::string text = write_document_json(project);
  Result<ComicProject> back = read_document_json(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, project);
  EXPECT_EQ(write_document_json(*back), text);
  // The document ends with its closing brace, with no newline after it.
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.find("      \"elements\": []\n    }\n  ]\n}"), std::string::npos);  // the empty page
  EXPECT_NE(text.find("\"createdAt\": \"2024-05-01T08:00:00.123Z\""), std::string::npos);
  EXPECT_NE(text.find("\"modifiedAt\": \"2024-05-01T08:00:01.123456700Z\""), std::string::npos);
  EXPECT_NE(text.find(R"("text": "Line one\n\"Quoted\" \\ é漫 \u001b tab\t")"), std::string::npos);
  // The line break straight after the number, with no comma, shows that height closes its object.
  EXPECT_NE(text.find("\"height\": 0.30000000000000004\n"), std::string::npos);
  test::save_corpus("document_json", "every_key.json", text);

  // The compact form of the same document reads back equal too.
  std::string compact;
  // The writer puts its output into the string it is given, so compact holds the whole document
  // once serialize_comic_project returns.
  JsonWriter w(compact, JsonWriter::Style::Compact);
  serialize_comic_project(project, w);
  Result<ComicProject> from_compact = read_document_json(compact);
  ASSERT_TRUE(from_compact) << from_compact.error();
  EXPECT_EQ(*from_compact, project);
}

// Pins the layout byte for byte: two spaces per level, keys in a fixed order, whole doubles
// written with ".0", and an empty list kept on one line as []. Optional keys that are unset leave
// no trace in the text.
TEST(DocumentJson, ExactPrettyText) {
  ComicProject p;
  p.id = uuid("67e55044-10b1-426f-9247-bb680e5fe0c8");
  p.title = "T";
  p.createdAt = UtcTimestamp{0, 0};
  // One day and 5000 nanoseconds after the epoch, which gives 1970-01-02 and six fraction digits,
  // .000005. A fraction of zero, as in createdAt, is written with no decimal point at all.
  p.modifiedAt = UtcTimestamp{86400, 5000};
  EXPECT_EQ(write_document_json(p),
            "{\n"
            "  \"formatVersion\": 2,\n"
            "  \"id\": \"67e55044-10b1-426f-9247-bb680e5fe0c8\",\n"
            "  \"title\": \"T\",\n"
            "  \"createdAt\": \"1970-01-01T00:00:00Z\",\n"
            "  \"modifiedAt\": \"1970-01-02T00:00:00.000005Z\",\n"
            "  \"pages\": []\n"
            "}");

  ComicPage page;
  page.id = uuid("0f8fad5b-d9cb-469f-a165-70867728950e");
  page.name = "P";
  ComicElement e;
  e.id = uuid("7c9e6679-7425-40de-944b-e07fc1f90ae7");
  e.kind = ElementKind::Caption;
  // Only id and style are set, so the expected text also pins the starting values of the other
  // tail fields: 0.38, 0.22, 0.24, false and 0.0. The unset tip is left out.
  ComicBalloonTail tail;
  tail.id = uuid("16fd2706-8baf-433b-82eb-8c7fada847da");
  tail.style = TailStyle::Dots;
  e.balloonTails = std::vector<ComicBalloonTail>{tail};
  page.elements.push_back(e);
  p.pages.push_back(page);
  const std::string expected =
      "{\n"
      "  \"formatVersion\": 2,\n"
      "  \"id\": \"67e55044-10b1-426f-9247-bb680e5fe0c8\",\n"
      "  \"title\": \"T\",\n"
      "  \"createdAt\": \"1970-01-01T00:00:00Z\",\n"
      "  \"modifiedAt\": \"1970-01-02T00:00:00.000005Z\",\n"
      "  \"pages\": [\n"
      "    {\n"
      "      \"id\": \"0f8fad5b-d9cb-469f-a165-70867728950e\",\n"
      "      \"name\": \"P\",\n"
      "      \"width\": 612.0,\n"
      "      \"height\": 792.0,\n"
      "      \"backgroundHex\": \"#FFFFFF\",\n"
      "      \"elements\": [\n"
      "        {\n"
      "          \"id\": \"7c9e6679-7425-40de-944b-e07fc1f90ae7\",\n"
      "          \"kind\": \"caption\",\n"
      "          \"frame\": {\n"
      "            \"origin\": {\n"
      "              \"x\": 0.0,\n"
      "              \"y\": 0.0\n"
      "            },\n"
      "            \"size\": {\n"
      "              \"width\": 0.0,\n"
      "              \"height\": 0.0\n"
      "            }\n"
      "          },\n"
      "          \"text\": \"\",\n"
      "          \"fillHex\": \"#FFFFFF\",\n"
      "          \"strokeHex\": \"#1F2328\",\n"
      "          \"strokeWidth\": 2.0,\n"
      "          \"cornerRadius\": 12.0,\n"
      "          \"rotationDegrees\": 0.0,\n"
      "          \"opacity\": 1.0,\n"
      "          \"isLocked\": false,\n"
      "          \"balloonTails\": [\n"
      "            {\n"
      "              \"id\": \"16fd2706-8baf-433b-82eb-8c7fada847da\",\n"
      "              \"anchor\": 0.38,\n"
      "              \"length\": 0.22,\n"
      "              \"width\": 0.24,\n"
      "              \"isReversed\": false,\n"
      "              \"bend\": 0.0,\n"
      "              \"style\": \"dots\"\n"
      "            }\n"
      "          ]\n"
      "        }\n"
      "      ]\n"
      "    }\n"
      "  ]\n"
      "}";
  EXPECT_EQ(write_document_json(p), expected);
  test::save_corpus("document_json", "one_page.json", expected);
}

// Opens an object and supplies id, createdAt and modifiedAt, ending after a comma and a space. It
// is 122 characters long, so whatever follows starts at column 123; changing its length shifts the
// expected columns of the cases built on it.
constexpr std::string_view kHead =
    R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "createdAt": "2024-05-01T10:00:00Z", )"
    R"("modifiedAt": "2024-05-01T10:00:00Z", )";

// The rest must begin with a key and bring the closing brace of the object, since the head only
// opens it.
std::string project_text(std::string_view rest) { return std::string(kHead) + std::string(rest); }

TEST(DocumentJson, ReaderFaults) {
  // The text is an owned string because many cases are joined at run time, while the message can
  // stay a pointer to a literal.
  struct Case {
    std::string text;
    const char* error;
  };
  // Columns count from 1. With the 122-character head, the 13 characters of "title": "x"} put the
  // closing brace at 135, where the missing pages are reported. An empty array fails with length
  // 1, not 0, because formatVersion comes first and has a value to fall back on, so id at index 1
  // is the first to fail. The 23:30 time at -01:00 falls past the end of year 9999 once turned
  // into UTC, hence out of range.
  const Case cases[] = {
      {project_text(R"("Title": "x", "pages": []})"), "missing field `title` at line 1 column 148"},
      {project_text(R"("title": "x", "t\u0069tle": "y", "pages": []})"),
       "duplicate field `title` at line 1 column 149"},
      {project_text(R"("title": "x"})"), "missing field `pages` at line 1 column 135"},
      {R"({"title": "x", "pages": []})", "missing field `id` at line 1 column 27"},
      {R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "title": "x", "modifiedAt": "2024-05-01T10:00:00Z",)"
       R"( "pages": []})",
       "missing field `createdAt` at line 1 column 111"},
      {project_text(R"("title": "x", "pages": []} {})"), "trailing characters at line 1 column 150"},
      {project_text(R"("title": "x", "pages": []}x)"), "trailing characters at line 1 column 149"},
      {project_text(R"("title": "x", "pages": {}})"), "invalid type: map, expected a sequence at line 1 column 146"},
      {project_text(R"("title": "x", "pages": null})"),
       "invalid type: null, expected a sequence at line 1 column 149"},
      {project_text(R"("title": "x", "formatVersion": 1.0, "pages": []})"),
       "invalid type: floating point `1.0`, expected u32 at line 1 column 156"},
      {project_text(R"("title": "x", "formatVersion": -1, "pages": []})"),
       "invalid value: integer `-1`, expected u32 at line 1 column 155"},
      {project_text(R"("title": "x", "pages": [{"id": "67e55044-10b1-426f-9247-bb680e5fe0c8"}]})"),
       "missing field `name` at line 1 column 192"},
      {project_text(R"("title": "x", "pages": [["67e55044-10b1-426f-9247-bb680e5fe0c8"]]})"),
       "invalid length 1, expected struct ComicPage with 10 elements at line 1 column 186"},
      {project_text(R"("title": "x", "pages": [["67e55044-10b1-426f-9247-bb680e5fe0c8", "P", null]]})"),
       "invalid type: null, expected f64 at line 1 column 196"},
      {project_text(R"("title": "x", "pages": [7]})"),
       "invalid type: integer `7`, expected struct ComicPage at line 1 column 147"},
      {"[]", "invalid length 1, expected struct ComicProject with 6 elements at line 1 column 2"},
      {"[2]", "invalid length 1, expected struct ComicProject with 6 elements at line 1 column 3"},
      {"\"x\"", "invalid type: string \"x\", expected struct ComicProject at line 1 column 3"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {project_text(R"("title": 5, "pages": []})"), "invalid type: integer `5`, expected a string at line 1 column 132"},
      {R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "createdAt": 1})",
       "invalid type: integer `1`, expected an RFC 3339 formatted date and time string at line 1 column 61"},
      {R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "createdAt": "2024-05-01"})",
       "premature end of input at line 1 column 72"},
      {R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "createdAt": "9999-12-31T23:30:00-01:00"})",
       "input is out of range at line 1 column 87"},
      {R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "createdAt": "2024-05-01T10:00:00Q"})",
       "input contains invalid characters at line 1 column 82"},
      {R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c"})",
       "UUID parsing failed: invalid length: expected length 32, 36, 38 or 45, found 35 at line 1 column 44"},
      {R"({"id": 5})", "invalid type: integer `5`, expected a UUID string at line 1 column 8"},
      {project_text("\n\"title\": \"x\",\n  \"pages\": [\n    {\"id\": \"67e55044-10b1-426f-9247-bb680e5fe0c8\", "
                    "\"name\": \"P\", \"width\": 1e400}]}"),
       "invalid value: floating point `1e400`, expected a finite f64 at line 4 column 78"},
  };
  for (const auto& c : cases) {
    Result<ComicProject> p = read_document_json(c.text);
    ASSERT_FALSE(p) << c.text;
    EXPECT_EQ(p.error(), c.error) << c.text;
  }
  // Picked by position, so a case added before the duplicate-title one would change what is saved
  // under this name.
  test::save_corpus("document_json", "fault_duplicate.json", cases[1].text);
}

// Reads one page given as an object and one as an array, with ids in braced, URN and plain
// 32-digit form. The array page stops after eight of its ten values, leaving bleed and
// safeAreaInset unset. Its element mixes an object with arrays for the frame and for one of the
// tails.
TEST(DocumentJson, MissingKeyValuesOfProjectPageTailArtwork) {
  const std::string text = project_text(
      R"("title": "x", "pages": [{"id": "{0F8FAD5B-D9CB-469F-A165-70867728950E}", "name": "P", "texture": null,)"
      R"( "bleed": null, "unknown": [[[[{"deep": true}]]]]},)"
      R"( ["URN:UUID:0f8fad5b-d9cb-469f-a165-70867728950e", "Q", 100, 200, "#000000", null, "none", [)"
      R"({"id": "7c9e6679742540de944be07fc1f90ae7", "kind": "balloon", "frame": [[0, 0], [1, 1]],)"
      R"( "balloonTails": [{}, {}, ["16fd2706-8baf-433b-82eb-8c7fada847da", 0.5]], "artwork": {"shape": "box"}}]]]})");
  Result<ComicProject> p = read_document_json(text);
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->formatVersion, 2u);
  ASSERT_EQ(p->pages.size(), 2u);
  const ComicPage& a = p->pages[0];
  EXPECT_EQ(a.id.to_string(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(a.width, 612.0);
  EXPECT_EQ(a.height, 792.0);
  EXPECT_EQ(a.backgroundHex, "#FFFFFF");
  // For an optional key, an explicit null and a missing key end the same way: texture and bleed
  // were null in the text, the other two were not there.
  EXPECT_FALSE(a.backgroundGradientEndHex || a.texture || a.bleed || a.safeAreaInset);
  EXPECT_TRUE(a.elements.empty());
  const ComicPage& b = p->pages[1];
  // The text "none" is a value in its own right, unlike null. The two debug strings below keep the
  // cases apart: None for no texture, Some(None) for a texture that is none.
  EXPECT_EQ(b.texture, PageTexture::None);
  EXPECT_EQ(format_page_texture_option_debug(a.texture), "None");
  EXPECT_EQ(format_page_texture_option_debug(b.texture), "Some(None)");
  EXPECT_EQ(b.width, 100.0);
  ASSERT_EQ(b.elements.size(), 1u);
  // Refers into p, and is used again near the end of the test, so the second read goes into a
  // variable of its own instead of replacing p.
  const auto& tails = *b.elements[0].balloonTails;
  ASSERT_EQ(tails.size(), 3u);
  EXPECT_EQ(tails[0].anchor, 0.38);
  EXPECT_EQ(tails[0].length, 0.22);
  EXPECT_EQ(tails[0].width, 0.24);
  EXPECT_FALSE(tails[0].isReversed || tails[0].tip || tails[0].style);
  EXPECT_EQ(tails[0].bend, 0.0);
  // An empty object is enough for a tail; each one without an id is given its own new id, so two
  // identical entries still differ.
  EXPECT_NE(tails[0].id, tails[1].id);
  // This tail is an array of only an id and an anchor, and the values after the anchor are filled
  // in as for a missing key.
  EXPECT_EQ(tails[2].anchor, 0.5);
  const ComicArtwork& art = *b.elements[0].artwork;
  EXPECT_EQ(art.shape, BalloonShape::Box);
  EXPECT_EQ(art.textHex, "#1F2328");
  EXPECT_FALSE(art.gradientEndHex || art.shadow || art.nextBalloonId);
  EXPECT_EQ(art.bridgeBend, 0.0);

  // Written back: the first page has exactly id, name, width, height, backgroundHex and elements,
  // "none" stays, and every id is lower-case hyphenated.
  const std::string written = write_document_json(*p);
  EXPECT_NE(written.find("    {\n      \"id\": \"0f8fad5b-d9cb-469f-a165-70867728950e\",\n      \"name\": \"P\",\n"
                         "      \"width\": 612.0,\n      \"height\": 792.0,\n      \"backgroundHex\": \"#FFFFFF\",\n"
                         "      \"elements\": []\n    },"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("\"texture\": \"none\""), std::string::npos);
  EXPECT_NE(written.find("\"7c9e6679-7425-40de-944b-e07fc1f90ae7\""), std::string::npos);
  // Reading the same text twice gives tails without ids new ids each time.
  Result<ComicProject> again = read_document_json(text);
  ASSERT_TRUE(again);
  EXPECT_NE(again->pages[1].elements[0].balloonTails->at(0).id, tails[0].id);
  test::save_corpus("document_json", "missing_keys.json", text);

  // An artwork needs its shape.
  const std::string no_shape = project_text(
      R"("title": "x", "pages": [["0f8fad5b-d9cb-469f-a165-70867728950e", "P", 1, 1, "#FFFFFF", null, null,)"
      R"( [["7c9e6679742540de944be07fc1f90ae7", "caption", [[0, 0], [1, 1]]] ]]]})");
  // The element stops after id, kind and frame, so it carries no artwork and reads without error.
  // The shape becomes required only once an artwork is present, which the direct calls below
  // check.
  ASSERT_TRUE(read_document_json(no_shape)) << read_document_json(no_shape).error();
  // The parts are read straight from a reader here, so the columns count from the start of the
  // part: the closing brace of this object is character 22.
  JsonReader r(R"({"textHex": "#000000"})");
  EXPECT_EQ(deserialize_comic_artwork(r).error(), "missing field `shape` at line 1 column 22");
  JsonReader ra(R"([])");
  EXPECT_EQ(deserialize_comic_artwork(ra).error(),
            "invalid length 0, expected struct ComicArtwork with 6 elements at line 1 column 2");
  // A tail has eight values, the last two of which may be null. They end at column 70, and the
  // comma that leads to a ninth is refused as trailing characters at column 72.
  JsonReader rt(R"(["16fd2706-8baf-433b-82eb-8c7fada847da", 1, 2, 3, false, 4, null, null, 5])");
  EXPECT_EQ(deserialize_comic_balloon_tail(rt).error(), "trailing characters at line 1 column 72");
}

// Skipping an unknown value must cope with 200 open arrays, so a nesting limit below that, or a
// skip that gives up early, would fail this test.
TEST(DocumentJson, UnknownKeyHolding200NestedArraysIsSkipped) {
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  const std::string text = project_text(R"("title": "x", "junk": )" + deep + R"(, "pages": []})");
  Result<ComicProject> p = read_document_json(text);
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->title, "x");
  test::save_corpus("document_json", "deep_unknown.json", text);
  // Skipped values must still be well-formed.
  const std::string broken = project_text(R"("title": "x", "junk": [[1,]], "pages": []})");
  // The fault lies inside a key nobody asked for, yet it fails the whole read. The column is that
  // of the bracket after the comma: 122 for the head, 22 up to the value, then the fifth character
  // of [[1,]].
  EXPECT_EQ(read_document_json(broken).error(), "trailing comma at line 1 column 149");
}

// JSON has no text for NaN or infinity, so both become null. What that means on reading depends on
// the key: an optional one comes back absent, so the value is lost quietly, while a required one
// makes the document unreadable.
TEST(DocumentJson, NonFiniteFloatsWriteNull) {
  ComicProject p;
  p.id = Uuid::random_v4();
  ComicPage page;
  page.id = Uuid::random_v4();
  page.name = "P";
  page.bleed = std::nan("");
  p.pages.push_back(page);
  std::string text = write_document_json(p);
  EXPECT_NE(text.find("\"bleed\": null"), std::string::npos);
  Result<ComicProject> back = read_document_json(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_FALSE(back->pages[0].bleed);  // optional: absent

  // Width comes before the bleed that is still NaN, and unlike it may not be null, so the error
  // names width's line: seven lines down to the pages key, then the brace, id, name and width.
  p.pages[0].width = INFINITY;
  text = write_document_json(p);
  EXPECT_NE(text.find("\"width\": null"), std::string::npos);
  back = read_document_json(text);
  ASSERT_FALSE(back);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the column open.
  EXPECT_EQ(back.error().rfind("invalid type: null, expected f64 at line 11 column", 0), 0u) << back.error();
}

}  // namespace
}  // namespace vantrel
