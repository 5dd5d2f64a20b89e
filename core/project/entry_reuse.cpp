/*
 * Picks, for each content, an earlier archive entry whose compressed bytes can be copied, and
 * later reads those bytes. Planning comes first and runs without the lock; fetching then only
 * reads the plans, while reader lists and the copy count are guarded by the mutex. A worker
 * borrows a reader for one read and returns it, so the reading itself happens outside the lock.
 */
#include "project/entry_reuse.h"

#include <zip.h>

#include <new>

namespace vantrel {

EntryReuse::EntryReuse(std::span<const std::shared_ptr<const ArchiveRecord>> sources) {
  // Null records are dropped, so a source number counts the kept ones and may differ from the
  // position in the argument.
  for (const auto& record : sources)
    if (record) sources_.push_back(Source{record, false, {}, {}});
}

EntryReuse::~EntryReuse() = default;

ZipReader* EntryReuse::planning_reader(std::size_t s) {
  Source& source = sources_[s];
  if (!source.opened) {
    // Marked before the attempt, so a file that fails to open or has another stamp is not tried
    // again for later contents.
    source.opened = true;
    auto reader = ZipReader::open_file(source.record->path, {"", ""});
    // The stamp read from the descriptor that all reads go through: the file the record describes.
    if (reader && reader->file_stamp() == source.record->stamp) {
      // Readers are held by pointer so that the addresses in the idle list survive growth of this
      // vector.
      source.readers.push_back(std::make_unique<ZipReader>(std::move(*reader)));
      source.idle.push_back(source.readers.back().get());
    }
  }
  return source.readers.empty() ? nullptr : source.readers.front().get();
}

bool EntryReuse::plan(std::size_t k, const ImageData& bytes) {
  // Growing may move the plans, which is why no fetch may run yet; skipped indexes stay empty and
  // count as unplanned.
  if (plans_.size() <= k) plans_.resize(k + 1);
  for (std::size_t s = 0; s < sources_.size(); ++s) {
    const ArchiveRecord::Entry* entry = sources_[s].record->find(bytes);
    if (!entry || entry->size != bytes.size()) continue;
    ZipReader* reader = planning_reader(s);
    if (!reader) continue;
    const auto info = reader->entry_info(entry->index);
    if (!info || info->method != ZIP_CM_DEFLATE || info->encrypted || info->crc != entry->crc ||
        info->size != entry->size || info->compressed_size != entry->compressed_size)
      continue;
    // The first source that passes all checks wins; a failed check only moves on to the next one.
    plans_[k] = Plan{s, *entry};
    return true;
  }
  return false;
}

ZipReader* EntryReuse::borrow(std::size_t s) {
  std::lock_guard lock(mutex_);
  Source& source = sources_[s];
  if (source.readers.empty()) return nullptr;
  if (!source.idle.empty()) {
    ZipReader* reader = source.idle.back();
    source.idle.pop_back();
    return reader;
  }
  auto another = source.readers.front()->another();
  if (!another) return nullptr;
  source.readers.push_back(std::make_unique<ZipReader>(std::move(*another)));
  source.idle.reserve(source.readers.size());  // so that giving back never allocates
  return source.readers.back().get();
}

void EntryReuse::give_back(std::size_t s, ZipReader* reader) {
  std::lock_guard lock(mutex_);
  sources_[s].idle.push_back(reader);
}

DeflatedEntry EntryReuse::fetch(std::size_t k) {
  DeflatedEntry out;
  if (!planned(k)) return out;
  const Plan& plan = *plans_[k];
  ZipReader* reader = borrow(plan.source);
  if (!reader) return out;
  // One byte more than recorded, so data that grew shows as a mismatch.
  ZipReader::EntryRead stored = reader->read_compressed(plan.entry.index, plan.entry.compressed_size + 1);
  // Returned before the result is judged, so a read that reports failure does not cost the source
  // a reader.
  give_back(plan.source, reader);
  if (stored.failure != ZipReader::EntryRead::Failure::None || stored.bytes.size() != plan.entry.compressed_size)
    return out;
  out.data = std::move(stored.bytes);
  out.crc = plan.entry.crc;
  out.size = plan.entry.size;
  out.ok = true;
  std::lock_guard lock(mutex_);
  ++copied_;
  return out;
}

std::size_t EntryReuse::copied() const {
  std::lock_guard lock(mutex_);
  return copied_;
}

// Sources without a reader supplied no data, so they are passed over and cannot make the answer
// false.
bool EntryReuse::sources_unchanged() const {
  std::lock_guard lock(mutex_);
  for (const Source& source : sources_)
    if (!source.readers.empty() && source.readers.front()->current_file_stamp() != source.record->stamp) return false;
  return true;
}

}  // namespace vantrel
