/*
 * Turns the script text into what the window shows and, on command, into pages of the project.
 * script_window_view parses the text afresh on each call and keeps nothing between calls.
 * append_script_pages builds from app.script_text itself, not from that view, so the page count
 * shown beforehand is only an estimate from the number of panels.
 */
#include "app/library/script_pages_view.h"

#include "app/commands/page_commands.h"
#include "script/script_pages.h"
#include "script/script_parser.h"

namespace vantrel {

// Adding 5 before the division rounds up: 6 panels give 1 page and 7 give 2. No panels count as
// one, so the estimate is never 0.
std::size_t estimated_script_pages(std::size_t panels) {
  std::size_t n = panels > 0 ? panels : 1;
  return (n + kScriptPanelsPerPage - 1) / kScriptPanelsPerPage;
}

std::string script_detection_line(const ParsedScript& parsed, bool chinese) {
  std::string panels = std::to_string(parsed.panels.size());
  std::string pages = std::to_string(estimated_script_pages(parsed.panels.size()));
  std::string title;
  if (parsed.title) title = chinese ? " · 标题「" + *parsed.title + "」" : " · Title \"" + *parsed.title + "\"";
  if (chinese) return "识别结果：" + panels + " 个分镜格 · 预计生成 " + pages + " 页" + title;
  return "Detected: " + panels + " panel(s) across " + pages + " page(s)" + title;
}

std::string_view script_intro(bool chinese) {
  return chinese ? "粘贴或编写纯文本剧本（支持 Title:/标题：、Panel 1:/分镜 1：、Caption:/旁白：、角色名：对白、"
                   "Thought:/心声：、SFX:/音效：），一键跨页排好分镜、气泡与 3D 音效字。"
                 : "Write or paste a script (Title:, Panel 1:, Caption:, Speaker:, Thought:, SFX:). Vantrel "
                   "builds panels, speech bubbles, and 3D SFX across pages automatically.";
}

ScriptWindowView script_window_view(std::string_view script, bool chinese) {
  ParsedScript parsed = parse_script(script);
  ScriptWindowView v;
  v.detection = script_detection_line(parsed, chinese);
  // A title without any panel is enough to enable the button.
  v.append_enabled = !parsed.panels.empty() || parsed.title.has_value();
  v.load_sample_label = chinese ? "载入示例剧本" : "Load Sample Script";
  v.append_label = chinese ? "追加新页到漫画" : "Append Pages";
  v.close_label = chinese ? "关闭" : "Close";
  return v;
}

void load_sample_script(EditorApp& app, bool chinese) { app.script_text = sample_script(chinese); }

void append_script_pages(EditorApp& app, bool chinese) {
  // The snapshot must be taken before any page is added, or undo would bring back the new pages
  // too.
  app.push_undo(app.project.clone());
  std::vector<ComicPage> pages = build_pages_from_script(app.script_text, app.project.pages.size() + 1);
  if (pages.empty()) return;
  // The old page count is the index of the first new page, so it has to be read before the loop
  // appends.
  std::size_t first = app.project.pages.size();
  std::size_t count = pages.size();
  for (auto& page : pages) app.project.pages.push_back(std::move(page));
  app.current_page = first;
  // The shown page changes, so no inline editor or corner editing may stay on an element of the old one.
  clear_selection_and_editing(app);
  app.stamp_all_pages();
  app.prune_texture_caches();
  app.fit_requested = true;
  app.mark_changed();
  app.script_open = false;
  std::string n = std::to_string(count);
  app.set_status(chinese ? "已根据剧本自动生成 " + n + " 页漫画" : "Built " + n + " comic page(s) from script");
}

}  // namespace vantrel
