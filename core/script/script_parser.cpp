#include "script/script_parser.h"

#include "util/utf8.h"

namespace vantrel {
namespace {

constexpr std::string_view kFullWidthColon = "：";  // U+FF1A
constexpr std::string_view kShoutMarker = "!!";
constexpr std::string_view kFullWidthShoutMarker = "！！";  // two U+FF01

// Only A-Z change; every other byte (UTF-8 included) stays as it is.
std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Full lower-casing restricted to what can matter for the keyword tables:
// their characters are ASCII letters, colons and CJK characters without case,
// and the only characters whose lower-case form reaches one of them are A-Z
// and the Kelvin sign (-> 'k'). Matching happens character by character on the
// line as written, so the rest always starts on a character boundary.
char32_t keyword_fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if (c == 0x212A) return 'k';
  return c;
}

bool ends_with_shout_marker(std::string_view text) {
  return text.ends_with(kShoutMarker) || text.ends_with(kFullWidthShoutMarker);
}

bool is_panel_heading(std::string_view line) {
  const std::string lower = ascii_lower(line.substr(0, 6));
  return std::string_view(lower).starts_with("panel") || std::string_view(lower).starts_with("[panel") ||
         line.starts_with("分镜") || line.starts_with("格");
}

// The first ordinary colon anywhere wins over a full-width one, even an earlier one.
struct ColonSplit {
  std::string_view before, after;
};
std::optional<ColonSplit> split_at_colon(std::string_view line) {
  std::size_t pos = line.find(':');
  std::size_t len = 1;
  if (pos == std::string_view::npos) {
    pos = line.find(kFullWidthColon);
    len = kFullWidthColon.size();
  }
  if (pos == std::string_view::npos) return std::nullopt;
  return ColonSplit{line.substr(0, pos), line.substr(pos + len)};
}

std::string heading_description(std::string_view line) {
  if (auto split = split_at_colon(line)) return std::string(trim_unicode_space(split->after));
  return std::string(line);
}

}  // namespace

bool contains_shout(std::string_view lower_speaker) { return lower_speaker.find("shout") != std::string_view::npos; }

std::optional<std::string> strip_script_prefix(std::string_view line, std::span<const std::string_view> table) {
  for (std::string_view prefix : table) {
    std::size_t lp = 0, pp = 0;
    bool matched = true;
    while (pp < prefix.size()) {
      if (lp >= line.size()) { matched = false; break; }
      std::size_t llen = 0, plen = 0;
      const char32_t lc = keyword_fold(utf8_decode(line, lp, llen));
      const char32_t pc = utf8_decode(prefix, pp, plen);
      if (lc != pc) { matched = false; break; }
      lp += llen;
      pp += plen;
    }
    if (matched) return std::string(trim_unicode_space(line.substr(lp)));
  }
  return std::nullopt;
}

ParsedScript parse_script(std::string_view text) {
  ParsedScript out;
  std::optional<ScriptPanel> open;
  auto add = [&](std::string text_of_entry, ScriptEntryKind kind) {
    open->entries.push_back(ScriptEntry{std::move(text_of_entry), kind});
  };

  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    // The CR of a CR LF belongs to the line break.
    if (!last && raw.ends_with('\r')) raw.remove_suffix(1);
    start = end + 1;

    const std::string_view line = trim_unicode_space(raw);
    if (line.empty()) {
      if (last) break;
      continue;
    }

    if (auto title = strip_script_prefix(line, kScriptTitleKeywords)) {
      if (!title->empty()) out.title = std::move(*title);
    } else if (is_panel_heading(line)) {
      if (open) out.panels.push_back(std::move(*open));
      open = ScriptPanel{heading_description(line), {}};
    } else {
      if (!open) open = ScriptPanel{};
      if (auto caption = strip_script_prefix(line, kScriptCaptionKeywords)) {
        if (!caption->empty()) add(std::move(*caption), ScriptEntryKind::Caption);
      } else if (auto sfx = strip_script_prefix(line, kScriptSfxKeywords)) {
        if (!sfx->empty()) add(std::move(*sfx), ScriptEntryKind::Sfx);
      } else if (auto thought = strip_script_prefix(line, kScriptThoughtKeywords)) {
        if (!thought->empty()) add(std::move(*thought), ScriptEntryKind::Thought);
      } else if (auto split = split_at_colon(line)) {
        const std::string_view speaker = trim_unicode_space(split->before);
        const std::string_view said = trim_unicode_space(split->after);
        if (!said.empty()) {
          const bool shout = contains_shout(ascii_lower(speaker)) || ends_with_shout_marker(said);
          add(std::string(said), shout ? ScriptEntryKind::Shout : ScriptEntryKind::Speech);
        }
      } else {
        add(std::string(line), ends_with_shout_marker(line) ? ScriptEntryKind::Shout : ScriptEntryKind::Speech);
      }
    }
    if (last) break;
  }
  if (open) out.panels.push_back(std::move(*open));
  return out;
}

}  // namespace vantrel
