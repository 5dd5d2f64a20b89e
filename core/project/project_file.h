// The project file: save_project writes a project archive (document JSON, its
// recovery copy, one entry per photo) through a temporary file and a rename;
// open_project reads an archive, a project folder, a plain JSON document, or
// hands a CBZ comic archive to its importer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "model/records.h"
#include "project/archive_record.h"
#include "project/save_file_ops.h"
#include "project/zip_reader.h"
#include "util/result.h"

namespace vantrel {

// ---- Saving. Any thread may save its own copy of a project; two saves never
// share a temporary file. The caller's project is not changed.
//
// Failures, each followed by the underlying description: "Failed to serialize
// document.json: " (a non-finite number in a key that cannot be null; nothing
// touched), "Failed to create temp save file: ", "Zip error: " (an entry could
// not be started, e.g. two elements with one id), "Zip write error: ", "Zip
// finalize error: ", "Failed to replace saved project atomically: " (the flush
// to disk or the rename failed). After any failure the target is as it was and
// the temporary file is gone. "Out of memory" when the copy, the JSON or a deflate buffer cannot be
// had: a failure like the others, never an exception.
Status save_project(const ComicProject& project, const std::filesystem::path& target);
// The same through injectable file-system steps (tests make one of them fail).
Status save_project(const ComicProject& project, const std::filesystem::path& target, SaveFileOps& ops);

// The same, copying the deflated bytes of photos unchanged since one of `sources` was recorded
// (archives this program opened or wrote, see ArchiveRecord) instead of deflating them again; the
// archive written is the same byte for byte. A source whose file has changed since, or that fails
// to read, is simply not used. Returns the record of the archive written.
Result<std::shared_ptr<const ArchiveRecord>> save_project_reusing(
    const ComicProject& project, const std::filesystem::path& target,
    std::span<const std::shared_ptr<const ArchiveRecord>> sources, SaveFileOps& ops = system_save_file_ops());

// The temporary file a save writes first: ".{name}.tmp_{uuid}" beside the target
// ("project" when the name is empty or not UTF-8; "." when there is no folder).
std::filesystem::path temporary_save_path(const std::filesystem::path& target);

// ---- Opening.

// Where an opened project came from. Only a project archive named *.vantrel is
// a file that Save may write back in place; after anything else (a folder, a
// CBZ, a plain JSON document) Save has to ask for a name.
enum class ProjectSource : std::uint8_t { Archive, Folder, PlainJson, ComicArchive };

struct OpenedProject {
  ComicProject project;
  ProjectSource source = ProjectSource::Archive;
  bool is_save_target = false;  // an archive opened by open_project from a .vantrel file
  // Elements whose storage path gave no readable photo; they keep the path, so
  // the next save does not forget it.
  int unread_photos = 0;
  // A project archive read from a file: the photo entries a later save may copy.
  std::shared_ptr<const ArchiveRecord> archive;
};

// Upper bounds of what one open reads into memory (limits we chose: no real
// project comes near them, a hostile archive cannot exhaust memory).
struct ProjectReadLimits {
  std::uint64_t document_bytes = 256ull << 20;  // one document JSON
  std::uint64_t photo_bytes = 256ull << 20;     // one photo file or entry
  // Inflated bytes of all archive reads together: the larger of the floor and
  // the ratio times the archive's size (photos barely compress; bombs do).
  std::uint64_t archive_budget_floor = 1ull << 30;
  std::uint64_t archive_budget_ratio = 32;
  // At most this many threads read an archive's photo entries at once (0: one per core); the
  // project and the failures are the same for any number.
  unsigned max_threads = 0;
};

// Failures, each followed by the underlying description: "Cannot open project: ",
// "Missing document.json: ", "Corrupt document.json: ", "Cannot open zip: ",
// "Invalid zip archive: ", "Missing {name}: ", "Read {name} error: ", "Read
// error: ", "Invalid document JSON: ", the CBZ importer's own texts, and "Out of memory" (the open
// fails whole rather than leave out a photo it could not hold).
// Element ids that repeat an earlier element's id get fresh ones. Missing or
// unreadable photos are not failures (see OpenedProject::unread_photos).
Result<OpenedProject> open_project(const std::filesystem::path& path, const ProjectReadLimits& limits = {});

// A project archive already opened (a file or bytes in memory).
Result<OpenedProject> open_project_archive(const ZipReader& archive, const ProjectReadLimits& limits = {});

// The entry of exactly that name as UTF-8 text: "Missing {name}: {}" when there
// is none or it cannot be opened, "Read {name} error: {}" when reading fails
// (damage, checksum, not UTF-8, over `limit` or the shared `budget`).
Result<std::string> read_archive_entry(const ZipReader& archive, std::string_view name,
                                       std::uint64_t limit = ProjectReadLimits{}.document_bytes,
                                       std::uint64_t* budget = nullptr);

// ---- Sniffing (the first bytes decide, not the extension, except for CBZ).

// True when the extension is "cbz" in any ASCII case (exactly three letters).
bool has_cbz_extension(const std::filesystem::path& path);
// True when the bytes begin with 'P', 'K'.
bool looks_like_zip(std::string_view first_bytes);

}  // namespace vantrel
