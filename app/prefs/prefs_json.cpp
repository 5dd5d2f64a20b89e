// The preferences file's text: an exact pretty writer and a strict reader that
// still accepts any key order, unknown keys and the array form.
#include <array>
#include <cstdint>

#include "app/prefs/app_prefs.h"
#include "util/utf8.h"

namespace vantrel {

namespace {


void append_json_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// A small strict JSON reader over the preferences text: it parses the known
// value types and skips anything else with a nesting limit.
class PrefsParser {
 public:
  explicit PrefsParser(std::string_view text) : s_(text) {}

  std::optional<AppPrefs> parse() {
    if (!is_valid_utf8(s_)) return std::nullopt;
    AppPrefs prefs;
    skip_ws();
    bool ok = false;
    if (peek() == '{') ok = parse_object(prefs);
    else if (peek() == '[') ok = parse_array(prefs);
    if (!ok) return std::nullopt;
    skip_ws();
    if (pos_ != s_.size()) return std::nullopt;
    return prefs;
  }

 private:
  static constexpr int kMaxDepth = 128;  // our limit for skipped values

  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void skip_ws() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool eat(char c) {
    skip_ws();
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  bool literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool parse_hex4(std::uint32_t& out) {
    if (pos_ + 4 > s_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool parse_string(std::string& out) {
    skip_ws();
    if (peek() != '"') return false;
    ++pos_;
    out.clear();
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return false;
      char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!parse_hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t lo = 0;
            if (!literal("\\u") || !parse_hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          utf8_append(out, static_cast<char32_t>(cp));
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool parse_bool(bool& out) {
    skip_ws();
    if (literal("true")) out = true;
    else if (literal("false")) out = false;
    else return false;
    return true;
  }

  bool parse_number() {
    std::size_t start = pos_;
    if (peek() == '-') ++pos_;
    if (peek() == '0') ++pos_;
    else if (peek() >= '1' && peek() <= '9') while (peek() >= '0' && peek() <= '9') ++pos_;
    else return false;
    if (peek() == '.') {
      ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) return false;
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) return false;
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    return pos_ > start;
  }

  bool skip_value(int depth) {
    if (depth > kMaxDepth) return false;
    skip_ws();
    std::string scratch;
    switch (peek()) {
      case '"': return parse_string(scratch);
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      case '[': {
        ++pos_;
        if (eat(']')) return true;
        do {
          if (!skip_value(depth + 1)) return false;
        } while (eat(','));
        return eat(']');
      }
      case '{': {
        ++pos_;
        if (eat('}')) return true;
        do {
          if (!parse_string(scratch) || !eat(':') || !skip_value(depth + 1)) return false;
        } while (eat(','));
        return eat('}');
      }
      default: return parse_number();
    }
  }

  bool parse_recent(std::vector<std::filesystem::path>& out) {
    out.clear();
    if (!eat('[')) return false;
    if (eat(']')) return true;
    do {
      std::string item;
      if (!parse_string(item)) return false;
      out.emplace_back(item);
    } while (eat(','));
    return eat(']');
  }

  // Field `index` in table order; false on a wrong type.
  bool parse_field(int index, AppPrefs& prefs) {
    switch (index) {
      case 0: return parse_string(prefs.theme);
      case 1: return parse_string(prefs.lang);
      case 2: return parse_bool(prefs.show_guides);
      case 3: return parse_bool(prefs.show_grid);
      case 4: return parse_bool(prefs.show_shelf);
      case 5: return parse_recent(prefs.recent_files);
    }
    return false;
  }

  static int field_index(std::string_view key) {
    static constexpr std::array<std::string_view, 6> kKeys{"theme",     "lang",      "show_guides",
                                                           "show_grid", "show_shelf", "recent_files"};
    for (std::size_t i = 0; i < kKeys.size(); ++i)
      if (kKeys[i] == key) return static_cast<int>(i);
    return -1;
  }

  bool parse_object(AppPrefs& prefs) {
    ++pos_;
    if (eat('}')) return true;
    std::array<bool, 6> seen{};
    do {
      std::string key;
      if (!parse_string(key) || !eat(':')) return false;
      int index = field_index(key);
      if (index < 0) {
        if (!skip_value(1)) return false;
        continue;
      }
      if (seen[static_cast<std::size_t>(index)]) return false;  // a key given twice
      seen[static_cast<std::size_t>(index)] = true;
      if (!parse_field(index, prefs)) return false;
    } while (eat(','));
    return eat('}');
  }

  bool parse_array(AppPrefs& prefs) {
    ++pos_;
    if (eat(']')) return true;
    int index = 0;
    do {
      if (index >= 6) return false;  // more values than fields
      if (!parse_field(index++, prefs)) return false;
    } while (eat(','));
    return eat(']');
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string write_prefs_json(const AppPrefs& prefs) {
  std::string out = "{\n  \"theme\": ";
  append_json_string(out, prefs.theme);
  out += ",\n  \"lang\": ";
  append_json_string(out, prefs.lang);
  out += ",\n  \"show_guides\": ";
  out += prefs.show_guides ? "true" : "false";
  out += ",\n  \"show_grid\": ";
  out += prefs.show_grid ? "true" : "false";
  out += ",\n  \"show_shelf\": ";
  out += prefs.show_shelf ? "true" : "false";
  out += ",\n  \"recent_files\": ";
  std::vector<std::string> paths;
  for (const auto& p : prefs.recent_files) {
    std::string text = p.string();
    if (is_valid_utf8(text)) paths.push_back(std::move(text));
  }
  if (paths.empty()) {
    out += "[]";
  } else {
    out += "[\n";
    for (std::size_t i = 0; i < paths.size(); ++i) {
      out += "    ";
      append_json_string(out, paths[i]);
      if (i + 1 < paths.size()) out += ',';
      out += '\n';
    }
    out += "  ]";
  }
  out += "\n}";
  return out;
}

std::optional<AppPrefs> read_prefs_json(std::string_view text) { return PrefsParser(text).parse(); }

}  // namespace vantrel
