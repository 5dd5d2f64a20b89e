/*
 * Runs parse_script over single lines and short scripts and compares the resulting title, panels
 * and entries. A table gives one expected outcome per line form, in English and Chinese; later
 * tests cover what depends on several lines, such as implicit panels, repeated titles and line
 * endings. Malformed UTF-8 is checked by rules that hold for every entry instead of exact results.
 * The last test calls the prefix and shout helpers directly, because they leave some work, such as
 * lower-casing, to their caller.
 */
#include "script/script_parser.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "util/utf8.h"

namespace vantrel {
namespace {

using K = ScriptEntryKind;

// At most one of the three optionals is set in a row. When all are empty, as for "Bob:", the line
// must leave the open panel without entries and the title unset.
struct LineCase {
  std::string_view line;
  std::optional<ScriptEntry> entry;        // the entry the line adds to the open panel
  std::optional<std::string> heading;      // or the description of the panel it opens
  std::optional<std::string> title;        // or the title it sets
};

// Each line is parsed after an opening heading, so "a panel is open".
const LineCase kLines[] = {
    {"Panel 2: Rooftop, night", {}, "Rooftop, night", {}},
    {"[PANEL 3]", {}, "[PANEL 3]", {}},
    {"分镜二：街道", {}, "街道", {}},
    {"格3：屋顶", {}, "屋顶", {}},
    {"Panel 1:", {}, "", {}},
    {"Panel 1", {}, "Panel 1", {}},
    {"Panelist: hi", {}, "hi", {}},
    {"Panel 4：夜: 雨", {}, "雨", {}},  // an ordinary colon wins over an earlier full-width one
    {"Narrator: It was late.", ScriptEntry{"It was late.", K::Caption}, {}, {}},
    {"CAPTION: Meanwhile", ScriptEntry{"Meanwhile", K::Caption}, {}, {}},
    {"旁白：那天很冷", ScriptEntry{"那天很冷", K::Caption}, {}, {}},
    {"旁白: 那天很冷", ScriptEntry{"那天很冷", K::Caption}, {}, {}},
    {"SFX: KRAK", ScriptEntry{"KRAK", K::Sfx}, {}, {}},
    {"Sound: boom", ScriptEntry{"boom", K::Sfx}, {}, {}},
    {"音效：砰", ScriptEntry{"砰", K::Sfx}, {}, {}},
    {"音效:砰", ScriptEntry{"砰", K::Sfx}, {}, {}},
    {"思考：怎么办", ScriptEntry{"怎么办", K::Thought}, {}, {}},
    {"心声：好累", ScriptEntry{"好累", K::Thought}, {}, {}},
    {"Thought: Hmm", ScriptEntry{"Hmm", K::Thought}, {}, {}},
    {"THIN\u212A: kelvin", ScriptEntry{"kelvin", K::Thought}, {}, {}},  // Kelvin sign folds to k
    {"心声: 我", ScriptEntry{"我", K::Speech}, {}, {}},  // no ordinary-colon Chinese thought keyword
    {"MIA: Look out!!", ScriptEntry{"Look out!!", K::Shout}, {}, {}},
    {"Mia (shouting): Run", ScriptEntry{"Run", K::Shout}, {}, {}},
    {"米娅：快跑！！", ScriptEntry{"快跑！！", K::Shout}, {}, {}},
    {"Bob: Hello", ScriptEntry{"Hello", K::Speech}, {}, {}},
    {"A：B: C", ScriptEntry{"C", K::Speech}, {}, {}},
    {"Hello there", ScriptEntry{"Hello there", K::Speech}, {}, {}},
    {"Run!!", ScriptEntry{"Run!!", K::Shout}, {}, {}},
    {"Boom!！", ScriptEntry{"Boom!！", K::Speech}, {}, {}},
    {"\u3000 Bob：你好\u3000", ScriptEntry{"你好", K::Speech}, {}, {}},
    {"Bob:", {}, {}, {}},
    {"Caption:", {}, {}, {}},
    {"Title: The Heist", {}, {}, "The Heist"},
    {"TITLE: Big Day", {}, {}, "Big Day"},
    {"标题：大冒险", {}, {}, "大冒险"},
    {"标题:大冒险", {}, {}, "大冒险"},
};

// The table fixes some less obvious outcomes. "Panelist: hi" opens a panel, because the heading
// word needs no word boundary after it. A heading without a colon keeps the whole line as its
// description, while "Panel 1:" gives an empty one. Speaker names are dropped from the entry. Two
// exclamation marks of the same width make a shout, but the mixed pair in "Boom!！" stays speech.
TEST(ParseScript, EachLineFormBecomesItsEntry) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(std::string(c.line));
    const ParsedScript s = parse_script("Panel 0\n" + std::string(c.line));
    // A heading row opens a second panel beside the one from "Panel 0", so it must skip the
    // single-panel checks below.
    if (c.heading) {
      ASSERT_EQ(s.panels.size(), 2u);
      EXPECT_EQ(s.panels[1].description, *c.heading);
      EXPECT_TRUE(s.panels[1].entries.empty());
      continue;
    }
    ASSERT_EQ(s.panels.size(), 1u);
    // Runs for rows without a title too, where it proves that the line did not set one.
    EXPECT_EQ(s.title, c.title);
    if (c.entry) {
      ASSERT_EQ(s.panels[0].entries.size(), 1u);
      EXPECT_EQ(s.panels[0].entries[0], *c.entry);
    } else {
      EXPECT_TRUE(s.panels[0].entries.empty());
    }
  }
}

TEST(ParseScript, ImplicitPanelsAndTitles) {
  // Entries before the first heading go into an implicit panel that comes first.
  ParsedScript s = parse_script("Bob: hi\nPanel 1: Street\nAmy: yo\n");
  ASSERT_EQ(s.panels.size(), 2u);
  EXPECT_EQ(s.panels[0].description, "");
  EXPECT_EQ(s.panels[0].entries, (std::vector<ScriptEntry>{{"hi", K::Speech}}));
  EXPECT_EQ(s.panels[1].description, "Street");

  // A title alone opens no panel; an empty title keeps the earlier one; the last wins.
  s = parse_script("Title: One\nTitle:\nTitle: Two");
  EXPECT_EQ(s.title, "Two");
  EXPECT_TRUE(s.panels.empty());
  s = parse_script("Title:");
  EXPECT_FALSE(s.title.has_value());
  EXPECT_TRUE(s.panels.empty());

  // An empty caption still opens the implicit panel.
  s = parse_script("Caption:");
  ASSERT_EQ(s.panels.size(), 1u);
  EXPECT_TRUE(s.panels[0].entries.empty());

  // Blank input equals a default ParsedScript: no title and no implicit panel. The ideographic
  // space counts as blank like the tab.
  EXPECT_EQ(parse_script(""), ParsedScript{});
  EXPECT_EQ(parse_script("\n \r\n\t\u3000\n"), ParsedScript{});
}

TEST(ParseScript, CrLfParsesLikeLfAndLoneCrStaysInTheLine) {
  const std::string lf =
      "Title: The Heist\nPanel 1: Roof\nMia: Look out!!\nSFX: KRAK\n\nPanel 2\n旁白：夜深了\n思考：怎么办";
  std::string crlf;
  for (char c : lf) {
    // Copying byte by byte is fine for the Chinese text, since a newline byte cannot occur inside
    // a multi-byte UTF-8 character.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const ParsedScript a = parse_script(lf);
  EXPECT_EQ(parse_script(crlf), a);
  ASSERT_EQ(a.panels.size(), 2u);
  EXPECT_EQ(a.panels[0].entries.size(), 2u);
  EXPECT_EQ(a.panels[1].entries.size(), 2u);

  // The inner carriage return does not split the line and stays in the text; the one at the end is
  // trimmed, giving "a\rb".
  const ParsedScript lone = parse_script("Bob: a\rb\r");
  ASSERT_EQ(lone.panels.size(), 1u);
  EXPECT_EQ(lone.panels[0].entries, (std::vector<ScriptEntry>{{"a\rb", K::Speech}}));
}

TEST(ParseScript, InvalidUtf8NeverFailsAndEntriesAreTrimmedAndNonEmpty) {
  // Mixes sequences cut short with bytes that can never start a character. The third line ends in
  // the first two of the three bytes that encode the full-width colon, so a keyword is followed by
  // a broken separator.
  const std::string junk = std::string("Bob: \xE6\xA0") + "\n\xFF\xFE: \x80x\n标题\xEF\xBC\n\xE2\x84: !!";
  const ParsedScript s = parse_script(junk);
  for (const ScriptPanel& p : s.panels)
    for (const ScriptEntry& e : p.entries) {
      EXPECT_FALSE(e.text.empty());
      EXPECT_EQ(trim_unicode_space(e.text), e.text);
    }
  test::save_corpus("script_parser", "mixed", std::string_view(
      "Title: The Heist\r\nPanel 1: Roof\r\nMIA: Look out!!\r\nSFX: KRAK\r\n分镜二：街道\r\n思考：怎么办\r\n"));
  test::save_corpus("script_parser", "junk", junk);
}

TEST(StripScriptPrefix, EmptyRestDiffersFromNoMatchAndCaseIsKept) {
  // An empty string means the keyword matched with nothing after it, and nullopt means no match.
  // Callers need the difference to tell an empty caption from ordinary speech. "Captions: x" and
  // "sfx" fail because the colon must directly follow the keyword.
  EXPECT_EQ(strip_script_prefix("Caption:", kScriptCaptionKeywords), std::string());
  EXPECT_EQ(strip_script_prefix("Captions: x", kScriptCaptionKeywords), std::nullopt);
  EXPECT_EQ(strip_script_prefix("NARRATOR:  It Was ", kScriptCaptionKeywords), "It Was");
  EXPECT_EQ(strip_script_prefix("心声: 我", kScriptThoughtKeywords), std::nullopt);
  EXPECT_EQ(strip_script_prefix("sfx", kScriptSfxKeywords), std::nullopt);
  EXPECT_TRUE(contains_shout("mia (shouting)"));
  EXPECT_FALSE(contains_shout("Mia (SHOUTING)"));  // the caller lower-cases
}

}  // namespace
}  // namespace vantrel
