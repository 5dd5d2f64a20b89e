// ArchiveRecord: what a later save may copy as it stands from a project archive this program
// opened or wrote: the file, its stamp at that moment, and for each photo buffer the entry that
// holds exactly the bytes a save would deflate it to. A record goes stale by itself: a save uses
// it only while the file still has that stamp and the photo is still that very buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/image_data.h"
#include "project/file_stamp.h"

namespace vantrel {

struct ArchiveRecord {
  struct Entry {
    std::weak_ptr<const std::vector<std::uint8_t>> buffer;  // never keeps a photo alive
    std::size_t index = 0;  // in the archive's directory
    std::uint32_t crc = 0;
    std::uint64_t size = 0, compressed_size = 0;
  };

  std::filesystem::path path;
  FileStamp stamp;
  std::unordered_map<const void*, Entry> entries;  // by the buffer's identity
  // Of an archive just written: how many photo entries were copied from earlier archives.
  std::size_t entries_copied = 0;

  // The entry holding these bytes while they are still the buffer it was recorded for (an
  // identity can be taken again by a new buffer once the old one is gone).
  const Entry* find(const ImageData& bytes) const {
    auto it = entries.find(bytes.identity());
    if (it == entries.end()) return nullptr;
    const auto alive = it->second.buffer.lock();
    return alive && alive.get() == bytes.identity() ? &it->second : nullptr;
  }
};

}  // namespace vantrel
