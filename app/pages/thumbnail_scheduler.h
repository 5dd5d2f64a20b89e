// Page thumbnails: which pages render on which frame, and the pass that
// renders and uploads them into EditorApp::thumbnail_textures.
//
// A page's thumbnail is made again when the page's recorded revision differs
// from the one its texture shows and its content differs from the content the
// texture was drawn from: a page stamped by an undo whose content is the same
// keeps its thumbnail. Thumbnails draw photos from reduced copies. Two limits
// keep the panel responsive (the core renders a whole page for each thumbnail):
//   - at most kThumbnailsPerFrame renders a frame, and no further render once
//     kThumbnailFrameBudget of the frame's time went to them; the rest catch up
//     over the next frames (an undo stamps every page), the current page first;
//   - while a pointer gesture runs, a page that already has a thumbnail is
//     made again at most every kGestureThumbnailSeconds, and once more on the
//     first frame after the release.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/canvas/canvas_textures.h"
#include "app/canvas/off_frame_pictures.h"
#include "app/state/editor_app.h"
#include "image/rgba_bitmap.h"

namespace vantrel {

inline constexpr std::size_t kThumbnailsPerFrame = 2;
inline constexpr std::chrono::milliseconds kThumbnailFrameBudget{8};  // our choice: half a 60 Hz frame
inline constexpr double kGestureThumbnailSeconds = 0.25;

// The revision a page's thumbnail must show (0 when none is recorded).
std::uint64_t page_revision(const EditorApp& app, const PageId& id);
// True when the page has no thumbnail or one of another revision. (The pass first gives the page's
// revision to a thumbnail whose content is the page's, so after a pass only real changes count.)
bool thumbnail_outdated(const EditorApp& app, const ComicPage& page);

// The page's content as a thumbnail shows it: FNV-1a of its compact JSON, with the buffer of
// each element's image bytes (none for an element without).
PageContent page_content(const ComicPage& page);

class ThumbnailScheduler {
 public:
  // The indices of the pages to render this frame, in render order.
  // `gesture`: a pointer button is held over the interface (a drag, a slider).
  std::vector<std::size_t> plan(const EditorApp& app, bool gesture, Instant now);
  // Records a render attempt of the page at `revision` (made or failed) at `now`.
  void rendered(const PageId& id, std::uint64_t revision, Instant now);
  // True when a page's thumbnail is outdated and no render of its current
  // revision has been tried yet: the panel then asks for another frame. (A
  // render that failed is tried again on later frames, without forcing them.)
  bool awaiting_first_try(const EditorApp& app) const;
  // Forgets pages that no longer exist.
  void forget_missing(const EditorApp& app);

  // The page's content at `revision`, worked out once per revision of the page.
  const PageContent& content_of(const ComicPage& page, std::uint64_t revision);
  // An off-frame drawing of the page at `revision` with this content was asked for; take_asked
  // gives it back when the picture of that content fingerprint comes.
  void asked(const PageId& id, std::uint64_t revision, PageContent content);
  struct Asked {
    std::uint64_t revision = 0;
    PageContent content;
  };
  std::optional<Asked> take_asked(const PageId& id, std::uint64_t fingerprint);
  // Thumbnails made so far (drawn on the frame or taken from the worker).
  std::uint64_t drawn() const { return drawn_; }
  void count_drawn() { ++drawn_; }
  // True at most once per `every`: time to let the photo caches drop what nothing else holds.
  bool sweep_due(Instant now, std::chrono::seconds every);

 private:
  struct Attempt {
    Instant at{};
    std::uint64_t revision = 0;
  };
  struct Seen {
    std::uint64_t revision = 0;
    PageContent content;
  };
  std::map<PageId, Attempt> attempts_;
  std::map<PageId, Seen> contents_;
  std::map<PageId, std::vector<Asked>> asked_;  // oldest first; a few per page at most
  std::uint64_t drawn_ = 0;
  Instant last_sweep_{};
};

class ThumbnailRenderer {
 public:
  virtual ~ThumbnailRenderer() = default;
  // The page with an opaque background, its longer side about `longer_side` pixels.
  virtual std::optional<RgbaBitmap> render_thumbnail(const ComicPage& page, std::uint32_t longer_side) = 0;
  // Where a page that already has a thumbnail is drawn again off the frame (its old
  // thumbnail shows meanwhile: a page with a large photo takes longer than a frame);
  // null: on the frame.
  virtual OffFrameRenders<ComicPage>* off_frame_thumbnails() { return nullptr; }
};
std::unique_ptr<ThumbnailRenderer> make_core_thumbnail_renderer(const bridge::Fonts& fonts);

struct ThumbnailPassResult {
  std::vector<TextureHandle> textures;  // per page, in page order; null: no thumbnail this frame
  std::size_t rendered = 0;             // renders attempted this frame
  bool pending = false;                 // outdated thumbnails wait for their first try: draw another frame
  bool current = false;                 // every page's thumbnail shows the page as it stands, none being drawn
};

// The frame's thumbnail pass: gives a stamped page whose content is unchanged its
// new revision, renders what the plan allows ("thumb_{id}"), keeps every other
// page's last texture (an outdated one until its turn), and leaves the cache
// alone when a render or an upload fails (tried again later).
ThumbnailPassResult thumbnail_pass(EditorApp& app, ThumbnailScheduler& scheduler, ThumbnailRenderer& renderer,
                                   TextureFactory& factory, bool gesture, Instant now);

}  // namespace vantrel
