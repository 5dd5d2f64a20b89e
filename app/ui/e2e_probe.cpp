/*
 * Writes the places of named widgets, and named numbers, to a text file once a frame. Beginning a
 * frame clears the records, the widgets add theirs while they are drawn, and ending it writes the
 * sorted lines if they changed. All of it shares one static state, and an empty file path there
 * turns the recording off.
 */
#include "app/ui/e2e_probe.h"

#include <charconv>
#include <cstdio>
#include <map>

namespace vantrel::ui {

namespace {

struct ProbeState {
  std::filesystem::path file;
  std::map<std::string, std::string> records;  // name -> line; sorted, so equal frames give equal text
  std::string written;
  bool wrote_once = false;
};

ProbeState& state() {
  static ProbeState s;
  return s;
}

// Names are one word in the file: blanks become '_'.
std::string clean_name(const std::string& name) {
  // A blank inside a name would shift the fields of its line, which are separated by spaces.
  std::string out = name;
  for (char& c : out)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
  return out;
}

// One decimal whatever the locale: 12.34 becomes "12.3". A number too long for the buffer adds
// nothing.
void append_number(std::string& out, double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  out.append(buf, res.ec == std::errc() ? res.ptr : buf);
}

bool write_atomically(const std::filesystem::path& file, const std::string& text) {
  // The text goes to a neighbouring file that is then renamed over the target, so a reader does
  // not meet a half-written file.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write; it
  // can also report a write that fails only on flushing.
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

void e2e_probe_enable(const std::filesystem::path& file) {
  state() = ProbeState{};
  state().file = file;
}

bool e2e_probe_enabled() { return !state().file.empty(); }

void e2e_probe_rect(const std::string& name, ImVec2 min, ImVec2 max) {
  if (!e2e_probe_enabled()) return;
  std::string key = clean_name(name);
  std::string line = "rect " + key;
  for (float v : {min.x, min.y, max.x, max.y}) {
    line += ' ';
    append_number(line, v);
  }
  // The prefix lets a rectangle and a value share a name. A name recorded twice in a frame keeps
  // the later line.
  state().records["r:" + key] = std::move(line);
}

void e2e_probe(const std::string& name) {
  if (!e2e_probe_enabled()) return;
  // Takes the rectangle of the last submitted item, so the call belongs directly after that
  // widget.
  e2e_probe_rect(name, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

void e2e_probe_value(const std::string& name, double number) {
  if (!e2e_probe_enabled()) return;
  std::string key = clean_name(name);
  std::string line = "value " + key + ' ';
  append_number(line, number);
  state().records["v:" + key] = std::move(line);
}

void e2e_probe_begin_frame() {
  // Without this, widgets no longer drawn would stay in the file.
  if (e2e_probe_enabled()) state().records.clear();
}

std::string e2e_probe_text() {
  std::string text;
  for (const auto& [key, line] : state().records) text += line + '\n';
  return text;
}

void e2e_probe_end_frame() {
  if (!e2e_probe_enabled()) return;
  std::string text = e2e_probe_text();
  // wrote_once makes a first frame without records still create the file, as its empty text
  // already equals the initial `written`.
  if (state().wrote_once && text == state().written) return;
  // A failed write is retried on the next frame.
  if (write_atomically(state().file, text)) {
    state().written = std::move(text);
    state().wrote_once = true;
  }
}

}  // namespace vantrel::ui
