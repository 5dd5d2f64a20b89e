// Element pictures drawn on a worker thread of their own. A picture that holds a
// large photo takes far longer than a frame to draw (the photo is adjusted at its
// full size), so while an edit keeps changing it (a slider drag in the inspector)
// the canvas shows the picture it has and takes the new one on a later frame.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "image/rgba_bitmap.h"
#include "model/records.h"

namespace vantrel {

class OffFramePictures {
 public:
  // Draws one element's picture; runs on the worker only.
  using Render = std::function<std::optional<RgbaBitmap>(const ComicElement&, float zoom, float margin)>;
  struct Done {
    ElementId id;
    std::uint64_t fingerprint = 0;
    std::optional<RgbaBitmap> bitmap;  // none: nothing could be drawn
    std::weak_ptr<const std::vector<std::uint8_t>> source;  // the image bytes it shows
  };

  explicit OffFramePictures(Render render);
  ~OffFramePictures();  // waits for the picture being drawn, drops the rest
  OffFramePictures(const OffFramePictures&) = delete;
  OffFramePictures& operator=(const OffFramePictures&) = delete;

  // Asks for the element's picture at this fingerprint. A request still waiting for
  // the same element is replaced: only the newest state of an element is drawn.
  void request(const ComicElement& element, float zoom, float margin, std::uint64_t fingerprint);
  // Whether this fingerprint of the element is waiting, being drawn or drawn and not yet taken.
  bool requested(const ElementId& id, std::uint64_t fingerprint) const;
  // The pictures finished since the last call, oldest first.
  std::vector<Done> take_done();
  // Requests waiting or being drawn, or pictures not yet taken.
  bool busy() const;

 private:
  struct Job {
    ComicElement element;  // a copy: it shares the photo bytes, which nothing writes
    float zoom = 1.0f, margin = 0.0f;
    std::uint64_t fingerprint = 0;
  };
  void run();

  Render render_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> waiting_;  // in the order asked; one per element
  std::optional<std::pair<ElementId, std::uint64_t>> drawing_;
  std::vector<Done> done_;
  bool stop_ = false;
  std::thread worker_;  // last: started once the members above exist
};

}  // namespace vantrel
