// The parsed form of a comic script: an optional title and panels holding
// their captions, speech, thoughts, shouts and sound effects in script order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

enum class ScriptEntryKind : std::uint8_t { Caption, Speech, Thought, Shout, Sfx };

struct ScriptEntry {
  std::string text;  // never empty; the speaker's name is not kept
  ScriptEntryKind kind = ScriptEntryKind::Speech;
  bool operator==(const ScriptEntry&) const = default;
};

struct ScriptPanel {
  std::string description;           // possibly empty
  std::vector<ScriptEntry> entries;  // possibly empty
  bool operator==(const ScriptPanel&) const = default;
};

struct ParsedScript {
  std::vector<ScriptPanel> panels;
  std::optional<std::string> title;
  bool operator==(const ParsedScript&) const = default;
};

}  // namespace vantrel
