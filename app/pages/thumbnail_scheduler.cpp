#include "app/pages/thumbnail_scheduler.h"

#include <chrono>
#include <set>

#include "app/pages/page_cards.h"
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
}

namespace {

class CoreThumbnailRenderer final : public ThumbnailRenderer {
 public:
  explicit CoreThumbnailRenderer(bridge::Fonts fonts) : fonts_(std::move(fonts)) {}
  std::optional<RgbaBitmap> render_thumbnail(const ComicPage& page, std::uint32_t longer_side) override {
    if (!fonts_ || !fonts_->set) return std::nullopt;
    return vantrel::render_thumbnail(page, longer_side, *fonts_->set);
  }
  OffFrameRenders<ComicPage>* off_frame_thumbnails() override {
    if (!fonts_ || !fonts_->set) return nullptr;
    // The renderer is made every frame; the worker lives for the program, with fonts of its own.
    static OffFrameRenders<ComicPage> thumbnails([fonts = bridge::clone_for_thread(fonts_)](const ComicPage& page) {
      if (!fonts || !fonts->set) return std::optional<RgbaBitmap>();
      return vantrel::render_thumbnail(page, kThumbnailPixels, *fonts->set);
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

ThumbnailPassResult thumbnail_pass(EditorApp& app, ThumbnailScheduler& scheduler, ThumbnailRenderer& renderer,
                                   TextureFactory& factory, bool gesture, Instant now) {
  scheduler.forget_missing(app);
  ThumbnailPassResult result;
  OffFrameRenders<ComicPage>* off = renderer.off_frame_thumbnails();
  if (off) {
    for (auto& done : off->take_done()) {
      if (!done.bitmap) continue;
      TextureHandle texture = factory.upload("thumb_" + done.id.to_string(), *done.bitmap);
      if (texture) app.thumbnail_textures[done.id] = ThumbnailTexture{done.fingerprint, std::move(texture)};
    }
  }
  std::vector<std::size_t> chosen = scheduler.plan(app, gesture, now);
  const auto started = std::chrono::steady_clock::now();  // the real time spent, whatever the app's clock
  for (std::size_t i : chosen) {
    if (result.rendered > 0 && std::chrono::steady_clock::now() - started >= kThumbnailFrameBudget) break;
    const ComicPage& page = app.project.pages[i];
    const std::uint64_t revision = page_revision(app, page.id);
    const bool off_frame = off && app.thumbnail_textures.contains(page.id);
    if (off_frame && off->requested(page.id, revision)) continue;  // being drawn
    scheduler.rendered(page.id, revision, now);
    ++result.rendered;
    if (off_frame) {
      off->request(page.id, page.clone(), revision);
      continue;
    }
    std::optional<RgbaBitmap> picture = renderer.render_thumbnail(page, kThumbnailPixels);
    if (!picture) continue;
    TextureHandle texture = factory.upload("thumb_" + page.id.to_string(), *picture);
    if (!texture) continue;
    app.thumbnail_textures[page.id] = ThumbnailTexture{page_revision(app, page.id), std::move(texture)};
  }
  for (const auto& page : app.project.pages) {
    auto it = app.thumbnail_textures.find(page.id);
    result.textures.push_back(it == app.thumbnail_textures.end() ? nullptr : it->second.texture);
  }
  result.pending = scheduler.awaiting_first_try(app) || (off && off->busy());
  return result;
}

}  // namespace vantrel
