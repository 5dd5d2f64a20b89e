// EntryReuse: the photo entries one save copies as they stand from earlier archives instead of
// deflating them again. A photo is taken from a source only while the source file still has the
// stamp it was recorded with, the photo is still the very buffer recorded, and the directory still
// describes the entry as recorded; anything else is deflated as usual. Any number of the save's
// workers may fetch at once.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "model/image_data.h"
#include "project/archive_record.h"
#include "project/entry_deflate.h"
#include "project/zip_reader.h"

namespace vantrel {

class EntryReuse {
 public:
  explicit EntryReuse(std::span<const std::shared_ptr<const ArchiveRecord>> sources);
  EntryReuse(const EntryReuse&) = delete;
  EntryReuse& operator=(const EntryReuse&) = delete;
  ~EntryReuse();

  // Called once per content before any fetch, in content order: whether content `k`, these
  // bytes, will be copied from a source. Running out of memory, here and in fetch, leaves by
  // std::bad_alloc, as it does for the rest of the save.
  bool plan(std::size_t k, const ImageData& bytes);
  bool planned(std::size_t k) const { return k < plans_.size() && plans_[k].has_value(); }
  // Content k's stored data from its source; not ok when it could not be read as recorded (the
  // caller deflates it then).
  DeflatedEntry fetch(std::size_t k);
  // How many contents were copied, and whether every source read from still has its stamp (a
  // source changed while the save read it makes the save start over without sources).
  std::size_t copied() const;
  bool sources_unchanged() const;

 private:
  struct Source {
    std::shared_ptr<const ArchiveRecord> record;
    bool opened = false;                          // the file was tried
    std::vector<std::unique_ptr<ZipReader>> readers;  // [0] opened for planning; more for workers
    std::vector<ZipReader*> idle;
  };
  struct Plan {
    std::size_t source = 0;
    ArchiveRecord::Entry entry;
  };
  // The source's planning reader, opening the file on first use; none when it is not as recorded.
  ZipReader* planning_reader(std::size_t s);
  ZipReader* borrow(std::size_t s);
  void give_back(std::size_t s, ZipReader* reader);

  std::vector<Source> sources_;
  std::vector<std::optional<Plan>> plans_;
  mutable std::mutex mutex_;
  std::size_t copied_ = 0;
};

}  // namespace vantrel
