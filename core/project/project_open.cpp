// open_project: a project folder, a project archive, a CBZ comic archive, or a
// plain JSON document, told apart by the path's type and the first bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "model/document_json.h"
#include "model/document_ops.h"
#include "project/cbz_import.h"
#include "project/entry_deflate.h"
#include "project/folder_files.h"
#include "project/project_file.h"
#include "util/out_of_memory.h"
#include "util/parallel_for.h"
#include "util/utf8.h"

namespace vantrel {
namespace {

constexpr std::string_view kDocumentEntry = "document.json";
constexpr std::string_view kRecoveryEntry = "Recovery/document.json";
constexpr std::string_view kAssetsPrefix = "Assets/";

// CBZ comic archives open as pages, one per image.
Result<ComicProject> open_comic_archive(const std::filesystem::path& path) { return import_cbz(path); }

// The extension compared without regard to ASCII case; `dotted` is lower case.
bool has_extension(const std::filesystem::path& path, std::string_view dotted) {
  std::string ext = path.extension().native();
  if (ext.size() != dotted.size()) return false;
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return ext == dotted;
}

std::string_view after_last_slash(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

OpenedProject finish(ComicProject project, ProjectSource source) {
  make_element_ids_unique(project);
  OpenedProject opened;
  opened.source = source;
  for (const ComicPage& page : project.pages)
    for (const ComicElement& e : page.elements)
      if (e.imageStoragePath && !e.imageData) ++opened.unread_photos;
  opened.project = std::move(project);
  return opened;
}

Result<OpenedProject> open_folder(const std::filesystem::path& folder, const ProjectReadLimits& limits) {
  auto bytes = read_regular_file_capped(folder / std::string(kDocumentEntry), limits.document_bytes);
  if (!bytes) bytes = read_regular_file_capped(folder / std::string(kRecoveryEntry), limits.document_bytes);
  if (!bytes) return make_error("Missing document.json: " + bytes.error());
  // A copy that was read but does not parse is an error; the recovery copy is not tried for it.
  auto project = read_document_json(as_text(*bytes));
  if (!project) return make_error("Corrupt document.json: " + project.error());
  for (ComicPage& page : project->pages)
    for (ComicElement& e : page.elements) {
      if (!e.imageStoragePath) continue;
      // Folders are read by the full relative path, kept inside the folder.
      auto file = resolve_inside_folder(folder, *e.imageStoragePath);
      if (!file) continue;
      auto photo = read_regular_file_capped(*file, limits.photo_bytes);
      if (!photo && photo.error() == kOutOfMemoryText) throw std::bad_alloc();  // fails the whole open
      if (photo) e.imageData = ImageData(std::move(*photo));
    }
  return finish(std::move(*project), ProjectSource::Folder);
}

Result<OpenedProject> open_plain_json(const std::filesystem::path& path, const ProjectReadLimits& limits) {
  auto bytes = read_regular_file_capped(path, limits.document_bytes);
  if (!bytes) return make_error("Read error: " + bytes.error());
  auto project = read_document_json(as_text(*bytes));
  if (!project) return make_error("Invalid document JSON: " + project.error());
  return finish(std::move(*project), ProjectSource::PlainJson);
}

// One photo key's entries, newest first, what reading them ahead gave, and the entry its photo
// came from.
struct AssetKey {
  std::string key;
  std::vector<std::size_t> newest_first;
  std::optional<ZipReader::EntryRead> ahead;     // the newest entry, read on a worker
  std::optional<std::size_t> read_from;          // the entry that gave the photo
  std::optional<ArchiveRecord::Entry> reusable;  // its stored data is what a save would deflate
};

// Whether the stored data of the entry that gave `photo` is what a save deflates the photo to.
std::optional<ArchiveRecord::Entry> reusable_entry(const ZipReader& reader, std::size_t index, const ImageData& photo) {
  const auto info = reader.entry_info(index);
  if (!info || info->method != ZIP_CM_DEFLATE || info->encrypted || info->size != photo.size()) return std::nullopt;
  ZipReader::EntryRead stored = reader.read_compressed(index, kStoredPrefixChecked);
  if (stored.failure != ZipReader::EntryRead::Failure::None ||
      !deflates_as_stored(photo.bytes(), stored.bytes, info->compressed_size))
    return std::nullopt;
  return ArchiveRecord::Entry{photo.shared(), index, info->crc, info->size, info->compressed_size};
}

// Readers for the workers: each thread borrows one of its own (a reader serves one thread).
class ReaderPool {
 public:
  explicit ReaderPool(const ZipReader& first) : first_(first) {}
  const ZipReader* borrow() {
    std::lock_guard lock(mutex_);
    if (!first_taken_) {
      first_taken_ = true;
      return &first_;
    }
    if (!idle_.empty()) {
      const ZipReader* r = idle_.back();
      idle_.pop_back();
      return r;
    }
    auto another = first_.another();
    if (!another) return nullptr;
    owned_.push_back(std::make_unique<ZipReader>(std::move(*another)));
    idle_.reserve(owned_.size() + 1);  // so that giving back never allocates
    return owned_.back().get();
  }
  void give_back(const ZipReader* reader) {
    std::lock_guard lock(mutex_);
    idle_.push_back(reader);
  }

 private:
  const ZipReader& first_;
  std::mutex mutex_;
  bool first_taken_ = false;
  std::vector<const ZipReader*> idle_;
  std::vector<std::unique_ptr<ZipReader>> owned_;
};

// `work(reader, i)` for each key on up to `threads` threads, each with a reader of its own; a
// key whose work runs out of memory is left as it was (its reader is not used again).
template <class Work>
void for_each_key_in_parallel(const ZipReader& archive, std::vector<AssetKey>& keys, unsigned threads, Work&& work) {
  ReaderPool pool(archive);
  parallel_for_each_index(keys.size(), threads, [&](std::size_t i) {
    try {
      const ZipReader* reader = pool.borrow();
      if (!reader) return;
      work(*reader, keys[i]);
      pool.give_back(reader);
    } catch (const std::bad_alloc&) {
    }
  });
}

// The photo entries the elements name, read on every core: each key's newest entry is read ahead
// on a worker; then, in the order the elements name them, each key takes its entry as reading
// them one by one would (a read-ahead that failed, or that the budget left at that point would
// not cover, is read again there, with the budget as it stands), so the photos are the same as
// with one thread, which reads them one by one only.
std::unordered_map<std::string, std::optional<ImageData>> read_assets(const ZipReader& archive,
                                                                     std::vector<AssetKey>& keys,
                                                                     const ProjectReadLimits& limits,
                                                                     std::uint64_t& budget, unsigned threads) {
  if (threads > 1) {
    std::atomic<std::uint64_t> ahead_budget{budget};
    for_each_key_in_parallel(archive, keys, threads, [&](const ZipReader& reader, AssetKey& asset) {
      ZipReader::EntryRead read = reader.read(asset.newest_first.front(), limits.photo_bytes, ahead_budget);
      if (read.failure == ZipReader::EntryRead::Failure::None) asset.ahead = std::move(read);
    });
  }
  std::unordered_map<std::string, std::optional<ImageData>> loaded;
  for (AssetKey& asset : keys) {
    std::optional<ImageData>& slot = loaded[asset.key];
    for (std::size_t index : asset.newest_first) {
      ZipReader::EntryRead read;
      const bool ahead_fits = index == asset.newest_first.front() && asset.ahead &&
                              asset.ahead->bytes.size() <= budget;
      if (ahead_fits) {
        budget -= asset.ahead->bytes.size();
        read = std::move(*asset.ahead);
      } else {
        read = archive.read(index, limits.photo_bytes, &budget);
      }
      asset.ahead.reset();
      if (read.failure != ZipReader::EntryRead::Failure::None) continue;
      slot = ImageData(std::move(read.bytes));
      asset.read_from = index;
      break;
    }
  }
  return loaded;
}

// The record of an archive opened from a file: the photos whose stored data a later save may copy
// (checked on every core). None when memory runs out: saves then deflate everything.
std::shared_ptr<const ArchiveRecord> record_of_opened(
    const ZipReader& archive, const std::filesystem::path& file, const FileStamp& stamp, std::vector<AssetKey>& keys,
    const std::unordered_map<std::string, std::optional<ImageData>>& loaded, unsigned threads) {
  for_each_key_in_parallel(archive, keys, threads, [&](const ZipReader& reader, AssetKey& asset) {
    auto photo = loaded.find(asset.key);
    if (asset.read_from && photo != loaded.end() && photo->second)
      asset.reusable = reusable_entry(reader, *asset.read_from, *photo->second);
  });
  try {
    auto record = std::make_shared<ArchiveRecord>();
    record->path = file;
    record->stamp = stamp;
    for (const AssetKey& asset : keys)
      if (asset.reusable) record->entries.emplace(asset.reusable->buffer.lock().get(), *asset.reusable);
    return record;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Result<OpenedProject> open_archive(const ZipReader& archive, const ProjectReadLimits& limits,
                                   const std::filesystem::path* file) {
  std::uint64_t budget = std::max(limits.archive_budget_floor,
                                  archive.archive_size() > UINT64_MAX / std::max<std::uint64_t>(limits.archive_budget_ratio, 1)
                                      ? UINT64_MAX
                                      : archive.archive_size() * limits.archive_budget_ratio);
  auto text = read_archive_entry(archive, kDocumentEntry, limits.document_bytes, &budget);
  if (!text) text = read_archive_entry(archive, kRecoveryEntry, limits.document_bytes, &budget);
  if (!text) return make_error(text.error());  // the recovery copy's message; the first is dropped
  auto project = read_document_json(*text);
  if (!project) return make_error("Corrupt document.json: " + project.error());
  text = std::string();  // the JSON text is not needed past here

  // Asset entries by the last part of their name; a later entry wins. Entries
  // are read only when an element names their key, newest first, which gives
  // the same photos as reading them all.
  std::unordered_map<std::string, std::vector<std::size_t>> candidates;
  for (std::size_t i = 0; i < archive.entry_count(); ++i) {
    auto name = archive.raw_name(i);
    if (!name || name->size() < kAssetsPrefix.size() || !name->starts_with(kAssetsPrefix)) continue;
    if (name->back() == '/' || name->back() == '\\') continue;
    candidates[std::string(after_last_slash(*name))].push_back(i);
  }
  std::vector<AssetKey> keys;
  {
    std::unordered_set<std::string> named;
    for (const ComicPage& page : project->pages)
      for (const ComicElement& e : page.elements) {
        if (!e.imageStoragePath) continue;
        std::string key(after_last_slash(*e.imageStoragePath));
        if (!named.insert(key).second) continue;
        auto it = candidates.find(key);
        if (it == candidates.end()) continue;
        keys.push_back({std::move(key), std::vector<std::size_t>(it->second.rbegin(), it->second.rend()), {}, {}, {}});
      }
  }
  const std::optional<FileStamp> stamp = archive.file_stamp();
  const unsigned threads =
      limits.max_threads ? limits.max_threads : std::max(1u, std::thread::hardware_concurrency());
  auto loaded = read_assets(archive, keys, limits, budget, threads);
  for (ComicPage& page : project->pages)
    for (ComicElement& e : page.elements) {
      if (!e.imageStoragePath) continue;
      auto slot = loaded.find(std::string(after_last_slash(*e.imageStoragePath)));
      // Several elements may name one entry; they share its (immutable) bytes.
      if (slot != loaded.end() && slot->second) e.imageData = *slot->second;
    }
  OpenedProject opened = finish(std::move(*project), ProjectSource::Archive);
  if (file && stamp) opened.archive = record_of_opened(archive, *file, *stamp, keys, loaded, threads);
  return opened;
}

Result<OpenedProject> open_any_project(const std::filesystem::path& path, const ProjectReadLimits& limits);

}  // namespace

bool has_cbz_extension(const std::filesystem::path& path) { return has_extension(path, ".cbz"); }

bool looks_like_zip(std::string_view first_bytes) {
  return first_bytes.size() >= 2 && first_bytes[0] == 'P' && first_bytes[1] == 'K';
}

Result<std::string> read_archive_entry(const ZipReader& archive, std::string_view name, std::uint64_t limit,
                                       std::uint64_t* budget) {
  const std::string shown(name);
  auto index = archive.find(name);
  if (!index) return make_error("Missing " + shown + ": " + index.error());
  ZipReader::EntryRead read = archive.read(*index, limit, budget);
  if (read.failure == ZipReader::EntryRead::Failure::Open) return make_error("Missing " + shown + ": " + read.message);
  if (read.failure == ZipReader::EntryRead::Failure::Read)
    return make_error("Read " + shown + " error: " + read.message);
  if (!is_valid_utf8(as_text(read.bytes))) return make_error("Read " + shown + " error: text is not valid UTF-8");
  return std::string(as_text(read.bytes));
}

Result<OpenedProject> open_project_archive(const ZipReader& archive, const ProjectReadLimits& limits) {
  return open_archive(archive, limits, nullptr);
}

Result<OpenedProject> open_project(const std::filesystem::path& path, const ProjectReadLimits& limits) {
  // Running out of memory fails the open as a whole: a photo left out for want of memory would
  // look like a missing one, and the next save would drop it.
  try {
    return open_any_project(path, limits);
  } catch (const std::bad_alloc&) {
    return make_error(std::string(kOutOfMemoryText));
  }
}

namespace {

Result<OpenedProject> open_any_project(const std::filesystem::path& path, const ProjectReadLimits& limits) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return open_folder(path, limits);

  // One read of up to four bytes decides between an archive and plain JSON.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return make_error("Cannot open project: " + system_error_text(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    return make_error("Cannot open project: " + system_error_text(error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return make_error("Cannot open project: not a regular file");
  }
  char head[4];
  ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  const bool zip = n > 0 && looks_like_zip(std::string_view(head, static_cast<std::size_t>(n)));

  if (zip && has_cbz_extension(path)) {
    auto imported = open_comic_archive(path);
    if (!imported) return make_error(imported.error());
    OpenedProject opened;
    opened.project = std::move(*imported);
    opened.source = ProjectSource::ComicArchive;
    return opened;
  }
  if (zip) {
    auto archive = ZipReader::open_file(path, {"Cannot open zip: ", "Invalid zip archive: "});
    if (!archive) return make_error(archive.error());
    auto opened = open_archive(*archive, limits, &path);
    if (opened) opened->is_save_target = has_extension(path, ".vantrel");
    return opened;
  }
  return open_plain_json(path, limits);
}

}  // namespace

}  // namespace vantrel
