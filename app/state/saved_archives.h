// SavedArchives: the records of the project archives this program last opened or wrote (the
// project file, the recovery file), which a save copies unchanged photos from instead of
// deflating them again. Shared by the interface thread and the autosave thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "project/archive_record.h"

namespace vantrel {

class SavedArchives {
 public:
  // The newest record of a file replaces the one before it. Never fails: without memory for it
  // the record is dropped (later saves then deflate those photos again).
  void remember(std::shared_ptr<const ArchiveRecord> record) noexcept {
    if (!record) return;
    std::lock_guard lock(mutex_);
    std::erase_if(records_, [&](const auto& r) { return r->path == record->path; });
    try {
      records_.insert(records_.begin(), std::move(record));
    } catch (const std::bad_alloc&) {
      return;
    }
    if (records_.size() > kKept) records_.resize(kKept);
  }
  std::vector<std::shared_ptr<const ArchiveRecord>> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }

 private:
  // The project file, the recovery file and a file or two saved as; older ones are unlikely sources.
  static constexpr std::size_t kKept = 4;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const ArchiveRecord>> records_;  // newest first
};

}  // namespace vantrel
