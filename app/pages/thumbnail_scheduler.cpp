#include "app/pages/thumbnail_scheduler.h"

#include <chrono>
#include <set>

#include "app/pages/page_cards.h"
#include "image/photo_cache.h"
#include "json/json_writer.h"
#include "model/document_json.h"
#include "render/page_renderer.h"

namespace vantrel {

std::uint64_t page_revision(const EditorApp& app, const PageId& id) {
  auto it = app.page_revisions.find(id);
  return it == app.page_revisions.end() ? 0 : it->second;
}

bool thumbnail_outdated(const EditorApp& app, const ComicPage& page) {
  auto it = app.thumbnail_textures.find(page.id);
  return it == app.thumbnail_textures.end() || it->second.revision != page_revision(app, page.id);
}

PageContent page_content(const ComicPage& page) {
  thread_local std::string text;  // reused, page after page
  text.clear();
  JsonWriter writer(text, JsonWriter::Style::Compact);
  serialize_comic_page(page, writer);
  PageContent content;
  content.fingerprint = fnv1a64(text);
  content.photos.reserve(page.elements.size());
  for (const ComicElement& e : page.elements) content.photos.push_back(e.imageData ? e.imageData->shared() : nullptr);
  return content;
}

std::vector<std::size_t> ThumbnailScheduler::plan(const EditorApp& app, bool gesture, Instant now) {
  const auto& pages = app.project.pages;
  std::vector<std::size_t> order;
  if (app.current_page < pages.size()) order.push_back(app.current_page);
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (i != app.current_page) order.push_back(i);

  std::vector<std::size_t> chosen;
  for (std::size_t i : order) {
    if (chosen.size() >= kThumbnailsPerFrame) break;
    const ComicPage& page = pages[i];
    if (!thumbnail_outdated(app, page)) continue;
    if (gesture && app.thumbnail_textures.contains(page.id)) {
      auto last = attempts_.find(page.id);
      if (last != attempts_.end() &&
          std::chrono::duration<double>(now - last->second.at).count() < kGestureThumbnailSeconds)
        continue;  // its old picture stays until the throttle or the release lets it through
    }
    chosen.push_back(i);
  }
  return chosen;
}

void ThumbnailScheduler::rendered(const PageId& id, std::uint64_t revision, Instant now) {
  attempts_[id] = Attempt{now, revision};
}

bool ThumbnailScheduler::awaiting_first_try(const EditorApp& app) const {
  for (const auto& page : app.project.pages) {
    if (!thumbnail_outdated(app, page)) continue;
    auto it = attempts_.find(page.id);
    if (it == attempts_.end() || it->second.revision != page_revision(app, page.id)) return true;
  }
  return false;
}

void ThumbnailScheduler::forget_missing(const EditorApp& app) {
  std::set<PageId> ids;
  for (const auto& page : app.project.pages) ids.insert(page.id);
  std::erase_if(attempts_, [&](const auto& kv) { return !ids.contains(kv.first); });
  std::erase_if(contents_, [&](const auto& kv) { return !ids.contains(kv.first); });
  std::erase_if(asked_, [&](const auto& kv) { return !ids.contains(kv.first); });
}

bool ThumbnailScheduler::sweep_due(Instant now, std::chrono::seconds every) {
  if (now - last_sweep_ < every) return false;
  last_sweep_ = now;
  return true;
}

const PageContent& ThumbnailScheduler::content_of(const ComicPage& page, std::uint64_t revision) {
  auto it = contents_.find(page.id);
  if (it == contents_.end()) {
    it = contents_.emplace(page.id, Seen{revision, page_content(page)}).first;
  } else if (it->second.revision != revision) {
    it->second = Seen{revision, page_content(page)};
  }
  return it->second.content;
}

void ThumbnailScheduler::asked(const PageId& id, std::uint64_t revision, PageContent content) {
  // The worker draws one picture of a page and keeps one more waiting, and the frame takes what
  // it finished: more than a few are never outstanding.
  constexpr std::size_t kKept = 4;
  std::vector<Asked>& list = asked_[id];
  list.push_back({revision, std::move(content)});
  if (list.size() > kKept) list.erase(list.begin());
}

std::optional<ThumbnailScheduler::Asked> ThumbnailScheduler::take_asked(const PageId& id, std::uint64_t fingerprint) {
  auto it = asked_.find(id);
  if (it == asked_.end()) return std::nullopt;
  std::vector<Asked>& list = it->second;
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i].content.fingerprint != fingerprint) continue;
    Asked found = std::move(list[i]);
    // The requests before it were drawn before it or replaced while waiting: none comes any more.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return found;
  }
  return std::nullopt;
}

namespace {

class CoreThumbnailRenderer final : public ThumbnailRenderer {
 public:
  explicit CoreThumbnailRenderer(bridge::Fonts fonts) : fonts_(std::move(fonts)) {}
  // Photos from their reduced copies: a card shows each photo a hundred pixels or so wide.
  std::optional<RgbaBitmap> render_thumbnail(const ComicPage& page, std::uint32_t longer_side) override {
    if (!fonts_ || !fonts_->set) return std::nullopt;
    return vantrel::render_thumbnail(page, longer_side, *fonts_->set, PhotoDetail::ReducedWhereSmall);
  }
  OffFrameRenders<ComicPage>* off_frame_thumbnails() override {
    if (!fonts_ || !fonts_->set) return nullptr;
    // The renderer is made every frame; the worker lives for the program, with fonts of its own.
    static OffFrameRenders<ComicPage> thumbnails([fonts = bridge::clone_for_thread(fonts_)](const ComicPage& page) {
      if (!fonts || !fonts->set) return std::optional<RgbaBitmap>();
      return vantrel::render_thumbnail(page, kThumbnailPixels, *fonts->set, PhotoDetail::ReducedWhereSmall);
    });
    return &thumbnails;
  }

 private:
  bridge::Fonts fonts_;
};

}  // namespace

std::unique_ptr<ThumbnailRenderer> make_core_thumbnail_renderer(const bridge::Fonts& fonts) {
  return std::make_unique<CoreThumbnailRenderer>(fonts);
}

namespace {

const ComicPage* page_with_id(const EditorApp& app, const PageId& id) {
  for (const ComicPage& page : app.project.pages)
    if (page.id == id) return &page;
  return nullptr;
}

// A thumbnail whose content is the page's as it stands shows the page's revision.
void adopt_unchanged(EditorApp& app, ThumbnailScheduler& scheduler) {
  for (const ComicPage& page : app.project.pages) {
    auto it = app.thumbnail_textures.find(page.id);
    if (it == app.thumbnail_textures.end() || !it->second.content) continue;
    const std::uint64_t revision = page_revision(app, page.id);
    if (it->second.revision == revision) continue;
    if (*it->second.content == scheduler.content_of(page, revision)) it->second.revision = revision;
  }
}

// The pictures the worker finished. One of a state the page has left since, while its
// thumbnail already shows the page as it stands (an undo back to it), is dropped.
void take_finished(EditorApp& app, ThumbnailScheduler& scheduler, OffFrameRenders<ComicPage>& off,
                   TextureFactory& factory) {
  for (auto& done : off.take_done()) {
    std::optional<ThumbnailScheduler::Asked> asked = scheduler.take_asked(done.id, done.fingerprint);
    const ComicPage* page = page_with_id(app, done.id);
    if (!done.bitmap || !asked || !page) continue;
    const std::uint64_t revision = page_revision(app, page->id);
    const bool shows_now = asked->content == scheduler.content_of(*page, revision);
    auto it = app.thumbnail_textures.find(page->id);
    if (!shows_now && it != app.thumbnail_textures.end() && it->second.revision == revision) continue;
    TextureHandle texture = factory.upload("thumb_" + done.id.to_string(), *done.bitmap);
    if (!texture) continue;
    app.thumbnail_textures[page->id] =
        ThumbnailTexture{shows_now ? revision : asked->revision, std::move(texture), std::move(asked->content)};
    scheduler.count_drawn();
  }
}

// Copies held only by the photo caches (of photos gone from the project and its history) are let
// go now and then, so that the small copies never keep large image bytes alive.
constexpr std::chrono::seconds kSweepEvery{1};

}  // namespace

ThumbnailPassResult thumbnail_pass(EditorApp& app, ThumbnailScheduler& scheduler, ThumbnailRenderer& renderer,
                                   TextureFactory& factory, bool gesture, Instant now) {
  scheduler.forget_missing(app);
  ThumbnailPassResult result;
  OffFrameRenders<ComicPage>* off = renderer.off_frame_thumbnails();
  if (off) take_finished(app, scheduler, *off, factory);
  // While the pointer holds a drag every frame changes the page: nothing there can be adopted.
  if (!gesture) adopt_unchanged(app, scheduler);
  std::vector<std::size_t> chosen = scheduler.plan(app, gesture, now);
  const auto started = std::chrono::steady_clock::now();  // the real time spent, whatever the app's clock
  for (std::size_t i : chosen) {
    if (result.rendered > 0 && std::chrono::steady_clock::now() - started >= kThumbnailFrameBudget) break;
    const ComicPage& page = app.project.pages[i];
    const std::uint64_t revision = page_revision(app, page.id);
    const PageContent& content = scheduler.content_of(page, revision);
    const bool off_frame = off && app.thumbnail_textures.contains(page.id);
    if (off_frame && off->requested(page.id, content.fingerprint)) continue;  // being drawn
    scheduler.rendered(page.id, revision, now);
    ++result.rendered;
    if (off_frame) {
      scheduler.asked(page.id, revision, content);
      off->request(page.id, page.clone(), content.fingerprint);
      continue;
    }
    std::optional<RgbaBitmap> picture = renderer.render_thumbnail(page, kThumbnailPixels);
    if (!picture) continue;
    TextureHandle texture = factory.upload("thumb_" + page.id.to_string(), *picture);
    if (!texture) continue;
    app.thumbnail_textures[page.id] = ThumbnailTexture{revision, std::move(texture), content};
    scheduler.count_drawn();
  }
  bool outdated = false;
  for (const auto& page : app.project.pages) {
    auto it = app.thumbnail_textures.find(page.id);
    result.textures.push_back(it == app.thumbnail_textures.end() ? nullptr : it->second.texture);
    outdated = outdated || thumbnail_outdated(app, page);
  }
  const bool drawing = off && off->busy();
  result.pending = scheduler.awaiting_first_try(app) || drawing;
  result.current = !outdated && !drawing;
  if (scheduler.sweep_due(now, kSweepEvery)) {
    PhotoCache::drop_unreferenced({&shared_photo_cache(), &small_photo_cache()});
  }
  return result;
}

}  // namespace vantrel
