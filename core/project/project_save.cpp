// save_project: the archive is built by libzip straight into our own temporary
// file (a write source over its descriptor), so libzip's own temporary file and
// rename never come into play and ours are the only ones.
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "model/document_json.h"
#include "project/entry_deflate.h"
#include "project/entry_reuse.h"
#include "project/finite_check.h"
#include "project/project_file.h"
#include "project/stale_temporaries.h"
#include "util/in_order_work.h"
#include "util/out_of_memory.h"
#include "util/utf8.h"

namespace vantrel {
namespace {

constexpr std::uint16_t kDosTimeMidnight = 0x0000;
constexpr std::uint16_t kDosDate1980Jan1 = 0x0021;  // the earliest a ZIP entry can hold
constexpr std::uint32_t kRegularFile0644 = 0100644u;
constexpr int kDeflateLevel = 6;
constexpr std::size_t kWriteBuffer = 1 << 20;  // fewer, larger writes

// The write side of a libzip source over our temporary file.
struct ArchiveSink {
  ArchiveSink(SaveFileOps& o, int f) : ops(o), fd(f) { zip_error_init(&error); }
  ~ArchiveSink() { zip_error_fini(&error); }
  ArchiveSink(const ArchiveSink&) = delete;
  ArchiveSink& operator=(const ArchiveSink&) = delete;

  SaveFileOps& ops;
  int fd;
  std::uint64_t pos = 0;  // libzip's write position
  std::uint64_t end = 0;  // bytes in the file so far
  std::vector<std::uint8_t> buffer;
  std::uint64_t buffer_start = 0;
  int write_error = 0;  // the errno of a failed write, for "Zip write error"
  zip_error_t error;

  bool flush_buffer() {
    if (buffer.empty()) return true;
    int rc = ops.write_at(fd, buffer_start, buffer);
    buffer.clear();
    if (rc != 0) {
      write_error = rc;
      zip_error_set(&error, ZIP_ER_WRITE, rc);
      return false;
    }
    return true;
  }

  zip_int64_t write(const void* data, zip_uint64_t len) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!buffer.empty() && buffer_start + buffer.size() != pos && !flush_buffer()) return -1;
    if (buffer.empty()) buffer_start = pos;
    if (buffer.size() + len > kWriteBuffer) {
      if (!flush_buffer()) return -1;
      int rc = ops.write_at(fd, pos, {bytes, static_cast<std::size_t>(len)});
      if (rc != 0) {
        write_error = rc;
        zip_error_set(&error, ZIP_ER_WRITE, rc);
        return -1;
      }
    } else {
      buffer.insert(buffer.end(), bytes, bytes + len);
    }
    pos += len;
    if (pos > end) end = pos;
    return static_cast<zip_int64_t>(len);
  }

  static zip_int64_t callback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& s = *static_cast<ArchiveSink*>(user);
    switch (cmd) {
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
      case ZIP_SOURCE_STAT:
        // The archive is new: report "does not exist" so libzip reads nothing.
        zip_error_set(&s.error, ZIP_ER_READ, ENOENT);
        return -1;
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s.error, data, len);
      case ZIP_SOURCE_BEGIN_WRITE:
        s.pos = s.end = 0;
        s.buffer.clear();
        return 0;
      case ZIP_SOURCE_WRITE:
        return s.write(data, len);
      case ZIP_SOURCE_SEEK_WRITE: {
        if (!s.flush_buffer()) return -1;
        zip_int64_t to = zip_source_seek_compute_offset(s.pos, s.end, data, len, &s.error);
        if (to < 0) return -1;
        s.pos = static_cast<std::uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(s.pos);
      case ZIP_SOURCE_COMMIT_WRITE:
        return s.flush_buffer() ? 0 : -1;
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_READ:
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_SEEK:
      case ZIP_SOURCE_TELL:
      case ZIP_SOURCE_ROLLBACK_WRITE:
      case ZIP_SOURCE_REMOVE:
      case ZIP_SOURCE_FREE:
        return 0;
      default:
        zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

struct PendingEntry {
  std::string name;
  const void* data;
  std::size_t size;
  std::size_t content = 0;  // which distinct content (the two JSON entries share one)
};

// The deflated contents of one save, taken from the workers as libzip first asks for them and let
// go when every entry of that content has been copied, so only the contents in flight are held.
struct DeflatedContents {
  InOrderWork<std::shared_ptr<const DeflatedEntry>> work;
  std::vector<std::shared_ptr<const DeflatedEntry>> held;  // taken, with entries still to copy
  std::vector<int> uses_left;

  std::shared_ptr<const DeflatedEntry> fetch(std::size_t k) {
    if (!held[k]) held[k] = work.take(k);
    std::shared_ptr<const DeflatedEntry> entry = held[k];
    if (--uses_left[k] == 0) held[k].reset();
    return entry;
  }
};

// The libzip source of one entry whose data arrives deflated: libzip copies it as it is instead of
// compressing it again (as it does when copying an entry between archives).
struct DeflatedSource {
  DeflatedSource(DeflatedContents& c, std::size_t k) : contents(c), content(k) { zip_error_init(&error); }
  ~DeflatedSource() { zip_error_fini(&error); }
  DeflatedSource(const DeflatedSource&) = delete;
  DeflatedSource& operator=(const DeflatedSource&) = delete;

  DeflatedContents& contents;
  std::size_t content;
  std::shared_ptr<const DeflatedEntry> entry;  // from the first request until libzip has copied it
  std::uint32_t crc = 0;
  std::uint64_t size = 0, compressed_size = 0;
  bool known = false;   // crc and sizes are set
  bool copied = false;  // libzip has read it all and closed it
  std::uint64_t read_at = 0;
  zip_error_t error;

  bool fetch() {
    if (known) return true;
    entry = contents.fetch(content);
    if (!entry || !entry->ok) {
      entry.reset();
      zip_error_set(&error, ZIP_ER_MEMORY, 0);
      return false;
    }
    crc = entry->crc;
    size = entry->size;
    compressed_size = entry->data.size();
    known = true;
    return true;
  }

  static zip_int64_t callback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& s = *static_cast<DeflatedSource*>(user);
    switch (cmd) {
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
      case ZIP_SOURCE_OPEN:
        if (s.copied) {
          zip_error_set(&s.error, ZIP_ER_INTERNAL, 0);  // read once only: its data is gone
          return -1;
        }
        if (!s.fetch()) return -1;
        s.read_at = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        const std::uint64_t n = std::min<std::uint64_t>(len, s.compressed_size - s.read_at);
        std::memcpy(data, s.entry->data.data() + s.read_at, static_cast<std::size_t>(n));
        s.read_at += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE:
        if (s.read_at == s.compressed_size) {
          s.copied = true;
          s.entry.reset();
        }
        return 0;
      case ZIP_SOURCE_STAT: {
        if (!s.fetch()) return -1;
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                    ZIP_STAT_ENCRYPTION_METHOD;
        st->size = s.size;
        st->comp_size = s.compressed_size;
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = s.crc;
        st->encryption_method = ZIP_EM_NONE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // What libzip's own deflate reports at a middle level: version 2.0 needed, no speed bits.
        auto* attributes = static_cast<zip_file_attributes_t*>(data);
        attributes->valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->version_needed = 20;
        attributes->general_purpose_bit_flags = 0;
        attributes->general_purpose_bit_mask = 0x0006;
        return 0;
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s.error, data, len);
      case ZIP_SOURCE_FREE:
        return 0;
      default:
        zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

// Adds one entry with the fixed method, time and attributes; "Zip error" on failure.
Status add_entry(zip_t* archive, const PendingEntry& entry, DeflatedSource& deflated) {
  auto fail = [&] { return make_error("Zip error: " + std::string(zip_strerror(archive))); };
  zip_source_t* source = zip_source_function(archive, &DeflatedSource::callback, &deflated);
  if (!source) return fail();
  zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, 0);
  if (index < 0) {
    zip_source_free(source);
    return fail();
  }
  const auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
      zip_file_set_dostime(archive, i, kDosTimeMidnight, kDosDate1980Jan1, 0) != 0 ||
      zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kRegularFile0644 << 16) != 0)
    return fail();
  return {};
}

// Our choice: workers that copy stored entries from earlier archives while others deflate.
constexpr std::size_t kCopyWorkers = 2;

// Our choice: entries deflated ahead of the writer, per worker (photos are a few MB each).
constexpr std::size_t kDeflateAheadPerWorker = 2;

// What an entry was written as (for the record of the archive written).
struct WrittenEntry {
  std::uint32_t crc = 0;
  std::uint64_t size = 0, compressed_size = 0;
};

// A content's deflated data: copied from an earlier archive where `reuse` has planned it, else
// deflated here.
std::shared_ptr<const DeflatedEntry> make_content(const PendingEntry& e, std::size_t k, EntryReuse* reuse) {
  if (reuse && reuse->planned(k)) {
    DeflatedEntry copied = reuse->fetch(k);
    if (copied.ok) return std::make_shared<const DeflatedEntry>(std::move(copied));
  }
  return std::make_shared<const DeflatedEntry>(deflate_entry({static_cast<const std::uint8_t*>(e.data), e.size}));
}

// Steps 7 and 8: every entry, then the central directory, into the open file. The distinct
// contents are deflated on every core while libzip writes the entries in order.
Status write_archive(ArchiveSink& sink, const std::vector<PendingEntry>& entries, std::size_t contents,
                     EntryReuse* reuse = nullptr, std::vector<WrittenEntry>* written = nullptr) {
  std::vector<const PendingEntry*> first_of(contents, nullptr);
  std::vector<int> uses(contents, 0);
  for (const PendingEntry& entry : entries) {
    if (!first_of[entry.content]) first_of[entry.content] = &entry;
    ++uses[entry.content];
  }
  // Copied contents cost a read each: a couple of workers keep up with the writer.
  std::size_t to_deflate = 0;
  for (std::size_t k = 0; k < contents; ++k) to_deflate += reuse && reuse->planned(k) ? 0 : 1;
  const unsigned workers = static_cast<unsigned>(
      std::clamp<std::size_t>(to_deflate + kCopyWorkers, 1, std::max(1u, std::thread::hardware_concurrency())));
  DeflatedContents deflated{
      InOrderWork<std::shared_ptr<const DeflatedEntry>>(
          contents, workers, std::size_t{workers} * kDeflateAheadPerWorker,
          [&](std::size_t k) {
            try {
              return make_content(*first_of[k], k, reuse);
            } catch (const std::bad_alloc&) {
              return std::shared_ptr<const DeflatedEntry>();
            }
          }),
      std::vector<std::shared_ptr<const DeflatedEntry>>(contents), std::move(uses)};
  std::vector<std::unique_ptr<DeflatedSource>> sources;
  sources.reserve(entries.size());
  for (const PendingEntry& entry : entries) sources.push_back(std::make_unique<DeflatedSource>(deflated, entry.content));

  // Taken now, so that no write from inside libzip has to allocate (nothing may throw through it).
  sink.buffer.reserve(kWriteBuffer);
  zip_source_t* source = zip_source_function_create(&ArchiveSink::callback, &sink, &sink.error);
  if (!source) return make_error("Zip error: " + std::string(zip_error_strerror(&sink.error)));
  zip_error_t open_error;
  zip_error_init(&open_error);
  zip_t* archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &open_error);
  if (!archive) {
    std::string text = zip_error_strerror(&open_error);
    zip_error_fini(&open_error);
    zip_source_free(source);
    return make_error("Zip error: " + text);
  }
  zip_error_fini(&open_error);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (Status st = add_entry(archive, entries[i], *sources[i]); !st) {
      zip_discard(archive);
      return st;
    }
  }
  if (zip_close(archive) != 0) {
    // A deflate buffer or libzip's own memory that could not be had.
    if (zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_MEMORY) {
      zip_discard(archive);
      return make_error(std::string(kOutOfMemoryText));
    }
    Status st = sink.write_error ? make_error("Zip write error: " + system_error_text(sink.write_error))
                                 : make_error("Zip finalize error: " + std::string(zip_strerror(archive)));
    zip_discard(archive);
    return st;
  }
  if (written)
    for (const auto& source : sources) written->push_back({source->crc, source->size, source->compressed_size});
  return {};
}

// write_archive with running out of memory as its failure, so the temporary file is removed too.
Status write_archive_in_memory_bounds(ArchiveSink& sink, const std::vector<PendingEntry>& entries,
                                      std::size_t contents, EntryReuse* reuse, std::vector<WrittenEntry>* written) {
  try {
    return write_archive(sink, entries, contents, reuse, written);
  } catch (const std::bad_alloc&) {
    return make_error(std::string(kOutOfMemoryText));
  }
}

}  // namespace

std::filesystem::path temporary_save_path(const std::filesystem::path& target) {
  std::string name = target.filename().native();
  if (name.empty() || !is_valid_utf8(name)) name = "project";
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  return folder / ("." + name + ".tmp_" + Uuid::random_v4().to_string());
}

Status save_project(const ComicProject& project, const std::filesystem::path& target) {
  return save_project(project, target, system_save_file_ops());
}

namespace {

// What one save takes from earlier archives and hands back: the sources planned per photo, and
// the record of the archive written.
struct SaveReuse {
  EntryReuse* from = nullptr;
  std::shared_ptr<const ArchiveRecord>* written = nullptr;
  bool source_changed = false;  // a source changed while it was read: the save must start over
};

// The record of an archive just written: each photo's entry by the buffer it came from.
std::shared_ptr<const ArchiveRecord> record_of_written(const std::filesystem::path& destination, const FileStamp& stamp,
                                                       const std::vector<std::pair<std::string, ImageData>>& assets,
                                                       const std::vector<WrittenEntry>& written, std::size_t copied) {
  try {
    auto record = std::make_shared<ArchiveRecord>();
    record->path = destination;
    record->stamp = stamp;
    record->entries_copied = copied;
    constexpr std::size_t kFirstAsset = 2;  // after the document and its recovery copy
    for (std::size_t a = 0; a < assets.size() && kFirstAsset + a < written.size(); ++a) {
      const WrittenEntry& w = written[kFirstAsset + a];
      const ImageData& bytes = assets[a].second;
      record->entries.emplace(bytes.identity(),
                              ArchiveRecord::Entry{bytes.shared(), kFirstAsset + a, w.crc, w.size, w.compressed_size});
    }
    return record;
  } catch (const std::bad_alloc&) {
    return nullptr;  // the save stands; the next one deflates everything
  }
}

Status write_project_file(const ComicProject& project, const std::filesystem::path& target, SaveFileOps& ops,
                          SaveReuse& reuse);

// Running out of memory is a failure like any other. Every step before the rename only builds in
// memory or writes the temporary file, so the target is still as it was (and the temporary file
// is removed, see write_archive_in_memory_bounds).
Status write_project_file_in_memory_bounds(const ComicProject& project, const std::filesystem::path& target,
                                           SaveFileOps& ops, SaveReuse& reuse) {
  try {
    return write_project_file(project, target, ops, reuse);
  } catch (const std::bad_alloc&) {
    return make_error(std::string(kOutOfMemoryText));
  }
}

}  // namespace

Status save_project(const ComicProject& project, const std::filesystem::path& target, SaveFileOps& ops) {
  SaveReuse none;
  return write_project_file_in_memory_bounds(project, target, ops, none);
}

Result<std::shared_ptr<const ArchiveRecord>> save_project_reusing(
    const ComicProject& project, const std::filesystem::path& target,
    std::span<const std::shared_ptr<const ArchiveRecord>> sources, SaveFileOps& ops) {
  std::shared_ptr<const ArchiveRecord> written;
  try {
    EntryReuse from(sources);
    SaveReuse reuse{&from, &written};
    Status st = write_project_file_in_memory_bounds(project, target, ops, reuse);
    if (!reuse.source_changed) {
      if (!st) return make_error(st.error());
      return written;
    }
  } catch (const std::bad_alloc&) {
    return make_error(std::string(kOutOfMemoryText));
  }
  // A source changed under the save: what was copied from it may not be what was recorded.
  SaveReuse again{nullptr, &written};
  Status st = write_project_file_in_memory_bounds(project, target, ops, again);
  if (!st) return make_error(st.error());
  return written;
}

namespace {

Status write_project_file(const ComicProject& project, const std::filesystem::path& target, SaveFileOps& ops,
                          SaveReuse& reuse) {
  // 1-2. A copy that names each photo's entry. Photo bytes are shared, not copied.
  ComicProject copy = project.clone();
  copy.formatVersion = 2;
  std::vector<PendingEntry> entries;
  std::vector<std::pair<std::string, ImageData>> assets;
  for (ComicPage& page : copy.pages)
    for (ComicElement& e : page.elements) {
      // An element without bytes keeps its path: a photo that could not be read is not forgotten.
      if (!e.imageData) continue;
      std::string asset_name = e.id.to_string() + ".image";
      e.imageStoragePath = "Assets/" + asset_name;
      assets.emplace_back(std::move(asset_name), *e.imageData);
    }

  // 3. The JSON, refusing numbers it could only write as null where null is not allowed.
  if (auto bad = find_non_finite_number(copy)) return make_error("Failed to serialize document.json: " + *bad);
  const std::string json = write_document_json(copy);
  entries.push_back({"document.json", json.data(), json.size(), 0});
  entries.push_back({"Recovery/document.json", json.data(), json.size(), 0});
  std::size_t contents = 1;
  for (const auto& [name, bytes] : assets) {
    if (reuse.from) reuse.from->plan(contents, bytes);
    entries.push_back({"Assets/" + name, bytes.data(), bytes.size(), contents++});
  }

  // 4-6. The temporary file beside the file really replaced (a link's target, so the link stays).
  const std::filesystem::path destination = resolve_link_target(target);
  const std::optional<FileIdentity> identity = file_identity(destination);
  std::filesystem::path folder = destination.parent_path();
  if (!folder.empty()) {
    std::error_code ignored;  // a failure shows up when the temporary file cannot be created
    std::filesystem::create_directories(folder, ignored);
  }
  const std::filesystem::path temp = temporary_save_path(destination);
  int fd = -1;
  if (int rc = ops.create(temp, fd); rc != 0) return make_error("Failed to create temp save file: " + system_error_text(rc));
  if (identity) apply_file_identity(fd, *identity);

  auto abandon = [&](Status failure, bool close_file) {
    if (close_file) ops.close(fd);
    ops.remove(temp);
    return failure;
  };

  // 7-8. Entries, central directory, then the data to the disk before it can replace anything.
  ArchiveSink sink(ops, fd);
  std::vector<WrittenEntry> written_entries;
  Status written = write_archive_in_memory_bounds(sink, entries, contents, reuse.from, &written_entries);
  if (!written) return abandon(written, true);
  if (reuse.from && reuse.from->copied() > 0 && !reuse.from->sources_unchanged()) {
    reuse.source_changed = true;
    return abandon(make_error("Zip write error: a source archive changed while it was read"), true);
  }
  if (int rc = ops.flush(fd); rc != 0)
    return abandon(make_error("Failed to replace saved project atomically: " + system_error_text(rc)), true);
  const std::optional<FileStamp> stamp = file_stamp_of(fd);
  if (int rc = ops.close(fd); rc != 0)
    return abandon(make_error("Failed to replace saved project atomically: " + system_error_text(rc)), false);

  // 9. The one step that touches the target.
  if (int rc = ops.replace(temp, destination); rc != 0)
    return abandon(make_error("Failed to replace saved project atomically: " + system_error_text(rc)), false);
  // The rename is done; a failed folder sync cannot undo it, so it is not reported (nor is memory
  // running out for it, for the leftovers' removal or for the record: the save has happened).
  try {
    ops.sync_folder(folder.empty() ? std::filesystem::path(".") : folder);
    remove_stale_save_temporaries(destination);
  } catch (const std::bad_alloc&) {
  }
  if (reuse.written && stamp)
    *reuse.written =
        record_of_written(destination, *stamp, assets, written_entries, reuse.from ? reuse.from->copied() : 0);
  return {};
}

}  // namespace

}  // namespace vantrel
