// save_project: the archive is built by libzip straight into our own temporary
// file (a write source over its descriptor), so libzip's own temporary file and
// rename never come into play and ours are the only ones.
#include <zip.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/document_json.h"
#include "project/finite_check.h"
#include "project/project_file.h"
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
};

// Adds one entry with the fixed method, time and attributes; "Zip error" on failure.
Status add_entry(zip_t* archive, const PendingEntry& entry) {
  auto fail = [&] { return make_error("Zip error: " + std::string(zip_strerror(archive))); };
  zip_source_t* source = zip_source_buffer(archive, entry.data, entry.size, 0);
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

// Steps 7 and 8: every entry, then the central directory, into the open file.
Status write_archive(ArchiveSink& sink, const std::vector<PendingEntry>& entries) {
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
  for (const PendingEntry& entry : entries) {
    if (Status st = add_entry(archive, entry); !st) {
      zip_discard(archive);
      return st;
    }
  }
  if (zip_close(archive) != 0) {
    Status st = sink.write_error ? make_error("Zip write error: " + system_error_text(sink.write_error))
                                 : make_error("Zip finalize error: " + std::string(zip_strerror(archive)));
    zip_discard(archive);
    return st;
  }
  return {};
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

Status save_project(const ComicProject& project, const std::filesystem::path& target, SaveFileOps& ops) {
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
  entries.push_back({"document.json", json.data(), json.size()});
  entries.push_back({"Recovery/document.json", json.data(), json.size()});
  for (const auto& [name, bytes] : assets) entries.push_back({"Assets/" + name, bytes.data(), bytes.size()});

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
  Status written = write_archive(sink, entries);
  if (!written) return abandon(written, true);
  if (int rc = ops.flush(fd); rc != 0)
    return abandon(make_error("Failed to replace saved project atomically: " + system_error_text(rc)), true);
  if (int rc = ops.close(fd); rc != 0)
    return abandon(make_error("Failed to replace saved project atomically: " + system_error_text(rc)), false);

  // 9. The one step that touches the target.
  if (int rc = ops.replace(temp, destination); rc != 0)
    return abandon(make_error("Failed to replace saved project atomically: " + system_error_text(rc)), false);
  // The rename is done; a failed folder sync cannot undo it, so it is not reported.
  ops.sync_folder(folder.empty() ? std::filesystem::path(".") : folder);
  return {};
}

}  // namespace vantrel
