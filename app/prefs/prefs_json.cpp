// The preferences file's text: an exact pretty writer and a reader that accepts
// any key order, unknown keys and the array form, and reads key by key.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

// A value of a preference key, as read: only the kinds the preferences use are
// kept (a number or null is just "something else").
struct PrefsValue {
  enum class Kind : std::uint8_t { Other, Bool, String, Array };
  Kind kind = Kind::Other;
  bool flag = false;
  std::string text;
  std::vector<PrefsValue> items;  // Array
};

// A strict JSON reader over the preferences text. The document must be valid JSON
// throughout (one value, nothing after it); each preference's value is then judged
// on its own, so one value of the wrong type leaves the others standing.
class PrefsParser {
 public:
  explicit PrefsParser(std::string_view text) : s_(text) {}

  // None when the text is not JSON, or is JSON but neither an object nor an array;
  // `is_json` tells the two apart.
  std::optional<AppPrefs> parse(bool& is_json) {
    is_json = false;
    if (!is_valid_utf8(s_)) return std::nullopt;
    AppPrefs prefs;
    skip_ws();
    bool ok = false, prefs_shape = true;
    if (peek() == '{') ok = parse_object(prefs);
    else if (peek() == '[') ok = parse_array(prefs);
    else ok = skip_value(0), prefs_shape = false;
    skip_ws();
    if (!ok || pos_ != s_.size()) return std::nullopt;
    is_json = true;
    if (!prefs_shape) return std::nullopt;
    return prefs;
  }

 private:
  static constexpr int kMaxDepth = 128;  // our limit for nested values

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

  // One JSON value; `out`, when given, keeps what the preferences can use of it.
  bool parse_value(int depth, PrefsValue* out) {
    if (depth > kMaxDepth) return false;
    skip_ws();
    std::string scratch;
    switch (peek()) {
      case '"':
        if (!out) return parse_string(scratch);
        out->kind = PrefsValue::Kind::String;
        return parse_string(out->text);
      case 't':
      case 'f': {
        const bool value = peek() == 't';
        if (!literal(value ? "true" : "false")) return false;
        if (out) out->kind = PrefsValue::Kind::Bool, out->flag = value;
        return true;
      }
      case 'n': return literal("null");
      case '[': {
        ++pos_;
        if (out) out->kind = PrefsValue::Kind::Array;
        if (eat(']')) return true;
        do {
          // Only a top-level value's items are kept (a list of paths); deeper ones are checked.
          PrefsValue* item = out && depth == 1 ? &out->items.emplace_back() : nullptr;
          if (!parse_value(depth + 1, item)) return false;
        } while (eat(','));
        return eat(']');
      }
      case '{': {
        ++pos_;
        if (eat('}')) return true;
        do {
          if (!parse_string(scratch) || !eat(':') || !parse_value(depth + 1, nullptr)) return false;
        } while (eat(','));
        return eat('}');
      }
      default: return parse_number();
    }
  }
  bool skip_value(int depth) { return parse_value(depth, nullptr); }

  // Field `index` in table order takes the value when its type fits; otherwise the
  // field keeps its default. A list of recent files keeps its text items.
  static void take_field(int index, const PrefsValue& v, AppPrefs& prefs) {
    using Kind = PrefsValue::Kind;
    switch (index) {
      case 0: if (v.kind == Kind::String) prefs.theme = v.text; break;
      case 1: if (v.kind == Kind::String) prefs.lang = v.text; break;
      case 2: if (v.kind == Kind::Bool) prefs.show_guides = v.flag; break;
      case 3: if (v.kind == Kind::Bool) prefs.show_grid = v.flag; break;
      case 4: if (v.kind == Kind::Bool) prefs.show_shelf = v.flag; break;
      case 5:
        if (v.kind == Kind::Array)
          for (const PrefsValue& item : v.items)
            if (item.kind == Kind::String) prefs.recent_files.emplace_back(item.text);
        break;
    }
  }

  static int field_index(std::string_view key) {
    static constexpr std::array<std::string_view, 6> kKeys{"theme",     "lang",      "show_guides",
                                                           "show_grid", "show_shelf", "recent_files"};
    for (std::size_t i = 0; i < kKeys.size(); ++i)
      if (kKeys[i] == key) return static_cast<int>(i);
    return -1;
  }

  // A key given twice is ambiguous: that field keeps its default.
  bool parse_object(AppPrefs& prefs) {
    ++pos_;
    if (eat('}')) return true;
    std::array<std::optional<PrefsValue>, 6> values;
    std::array<int, 6> seen{};
    do {
      std::string key;
      if (!parse_string(key) || !eat(':')) return false;
      const int index = field_index(key);
      if (index < 0) {
        if (!skip_value(1)) return false;
        continue;
      }
      const auto i = static_cast<std::size_t>(index);
      PrefsValue value;
      if (!parse_value(1, &value)) return false;
      if (++seen[i] == 1) values[i] = std::move(value);
    } while (eat(','));
    if (!eat('}')) return false;
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i] && seen[i] == 1) take_field(static_cast<int>(i), *values[i], prefs);
    return true;
  }

  // Values in field order; values beyond the six fields are read and ignored.
  bool parse_array(AppPrefs& prefs) {
    ++pos_;
    if (eat(']')) return true;
    std::vector<PrefsValue> values;
    do {
      PrefsValue value;
      if (!parse_value(1, values.size() < 6 ? &value : nullptr)) return false;
      if (values.size() < 6) values.push_back(std::move(value));
    } while (eat(','));
    if (!eat(']')) return false;
    for (std::size_t i = 0; i < values.size(); ++i) take_field(static_cast<int>(i), values[i], prefs);
    return true;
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

std::optional<AppPrefs> read_prefs_json(std::string_view text, bool* is_json) {
  bool json = false;
  std::optional<AppPrefs> prefs = PrefsParser(text).parse(json);
  if (is_json) *is_json = json;
  return prefs;
}

}  // namespace vantrel
