// The comic-script parser: English and Chinese keywords, with ordinary or
// full-width colons, in any mix. Never fails; UTF-8 in, UTF-8 out.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "script/parsed_script.h"

namespace vantrel {

// Keyword tables; within a table the first prefix that matches wins. The
// thought table deliberately has no ordinary-colon Chinese forms: "心声: x" is
// a speaker line.
inline constexpr std::string_view kScriptTitleKeywords[] = {"title:", "标题：", "标题:"};
inline constexpr std::string_view kScriptCaptionKeywords[] = {"caption:", "旁白：", "旁白:", "narrator:"};
inline constexpr std::string_view kScriptSfxKeywords[] = {"sfx:", "音效：", "音效:", "sound:"};
inline constexpr std::string_view kScriptThoughtKeywords[] = {"thought:", "心声：", "思考：", "think:"};

// Parses the whole text; every text gives a result, possibly empty.
ParsedScript parse_script(std::string_view text);

// The trimmed rest of the line after the first keyword of the table it begins
// with (case-insensitive), or nothing when none matches. A keyword with nothing
// after it gives an empty text, which differs from nothing. The rest keeps the
// case and bytes it was written with.
std::optional<std::string> strip_script_prefix(std::string_view line, std::span<const std::string_view> table);

// True when the (already lower-cased) speaker name contains "shout".
bool contains_shout(std::string_view lower_speaker);

}  // namespace vantrel
