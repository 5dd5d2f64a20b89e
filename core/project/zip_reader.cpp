/*
 * Opens ZIP archives through libzip and hands out entry names, directory facts and entry contents
 * under size limits. Both open functions wrap their input in a shared Backing, and open_backing
 * builds a libzip source and archive handle over it. File input goes through a source of its own
 * that keeps its position privately and reads with pread, so another() can open a second handle on
 * the same descriptor. The read() overloads differ only in how they charge a budget and share the
 * loop in read_entry.
 */
#include "project/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

#include "project/save_file_ops.h"

namespace vantrel {

// An open file is read by position, so any number of readers (one per thread) share one descriptor.
struct ZipReader::Backing {
  // Stays -1 for bytes in memory; open_backing and current_file_stamp tell the two kinds of
  // archive apart by it.
  int fd = -1;
  std::uint64_t size = 0;
  std::optional<FileStamp> stamp;
  std::span<const std::uint8_t> memory;  // when the archive is bytes in memory
  Backing() = default;
  Backing(const Backing&) = delete;
  Backing& operator=(const Backing&) = delete;
  // Runs when the last shared_ptr goes, whether a reader or a libzip source held it, so the
  // descriptor outlives each of its users.
  ~Backing() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// Also the size of a stack buffer in read_entry, so raising it enlarges that stack frame.
constexpr std::size_t kReadChunk = 64 * 1024;

std::string zip_error_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The text belongs to the error object, so it is copied before zip_error_fini releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::string limit_text(std::uint64_t limit) {
  // Whole multiples of 1048576 are shown in MiB: 10485760 gives "10 MiB", while 1500 gives "1500
  // bytes".
  if (limit % (1024 * 1024) == 0) return std::to_string(limit / (1024 * 1024)) + " MiB";
  return std::to_string(limit) + " bytes";
}

// The entry opened for reading; none, with `out` telling why, when it cannot be.
zip_file_t* open_entry(zip_t* archive, std::size_t index, zip_flags_t flags, ZipReader::EntryRead& out) {
  zip_file_t* file = zip_fopen_index(archive, index, flags);
  if (!file) {
    out.failure = ZipReader::EntryRead::Failure::Open;
    out.message = zip_strerror(archive);
  }
  return file;
}

// Closes an entry opened for reading when it goes.
struct EntryCloser {
  zip_file_t* file;
  ~EntryCloser() { zip_fclose(file); }
};

// A libzip source over the shared descriptor, reading by position: what libzip's own file source
// does, without the file offset that readers on several threads would fight over.
struct PositionedFileSource {
  // Holding its own share of the backing keeps the descriptor open for as long as libzip may call
  // back.
  explicit PositionedFileSource(std::shared_ptr<const ZipReader::Backing> b) : backing(std::move(b)) {
    zip_error_init(&error);
  }
  ~PositionedFileSource() { zip_error_fini(&error); }
  PositionedFileSource(const PositionedFileSource&) = delete;
  PositionedFileSource& operator=(const PositionedFileSource&) = delete;

  std::shared_ptr<const ZipReader::Backing> backing;
  std::uint64_t pos = 0;
  zip_error_t error;

  // libzip drives the source through this one function; `data` and `len` change meaning with
  // `cmd`. A failing command stores its reason in `error` and returns -1, and libzip then fetches
  // the reason with ZIP_SOURCE_ERROR.
  static zip_int64_t callback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* s = static_cast<PositionedFileSource*>(user);
    switch (cmd) {
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
      case ZIP_SOURCE_OPEN:
        s->pos = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        // The comparison keeps the unsigned subtraction from wrapping. At or past the end `left`
        // is 0, so the read returns 0, which libzip takes as end of data.
        const std::uint64_t left = s->pos < s->backing->size ? s->backing->size - s->pos : 0;
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(len, left));
        std::size_t done = 0;
        // pread may return less than asked, so the loop goes on from where it stopped: with 65536
        // wanted and 40000 delivered, the next call asks for 25536 at pos + 40000. A signal only
        // repeats the call.
        while (done < want) {
          ssize_t n = ::pread(s->backing->fd, static_cast<std::uint8_t*>(data) + done, want - done,
                              static_cast<off_t>(s->pos + done));
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) {
            zip_error_set(&s->error, ZIP_ER_READ, errno);
            return -1;
          }
          if (n == 0) break;  // the file became shorter: the reader sees its end
          done += static_cast<std::size_t>(n);
        }
        s->pos += done;
        return static_cast<zip_int64_t>(done);
      }
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = s->backing->size;
        // Without a stamp the time is reported as 0, though still marked valid.
        st->mtime = s->backing->stamp ? static_cast<time_t>(s->backing->stamp->modified_seconds) : 0;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, len);
      case ZIP_SOURCE_SEEK: {
        // Works out the target from the seek arguments in `data`; a target outside 0..size gives a
        // negative result with `error` set, and the position stays as it was.
        zip_int64_t to = zip_source_seek_compute_offset(s->pos, s->backing->size, data, len, &s->error);
        if (to < 0) return -1;
        s->pos = static_cast<std::uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(s->pos);
      case ZIP_SOURCE_FREE:
        // Ends the life that began with `new` in open_backing and drops this source's share of the
        // backing; `s` must not be touched afterwards.
        delete s;
        return 0;
      default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

}  // namespace

ZipReader::ZipReader(zip_t* archive, std::shared_ptr<const Backing> backing)
    : archive_(archive), backing_(std::move(backing)) {}

Result<ZipReader> ZipReader::open_backing(std::shared_ptr<const Backing> backing, std::string_view invalid_text) {
  zip_error_t error;
  zip_error_init(&error);
  // Copies the message out before releasing the error, so each failure path calls it once, as its
  // last step.
  auto fail = [&] {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return make_error(std::string(invalid_text) + text);
  };
  zip_source_t* source = nullptr;
  if (backing->fd >= 0) {
    auto* file = new PositionedFileSource(backing);  // running out of memory leaves by std::bad_alloc
    source = zip_source_function_create(&PositionedFileSource::callback, file, &error);
    if (!source) {
      // No source exists yet to send ZIP_SOURCE_FREE, so the object is deleted by hand here. Once
      // creation has succeeded, freeing the source deletes it instead.
      delete file;
      return fail();
    }
  } else {
    // The 0 tells libzip not to free the memory, which stays the caller's.
    source = zip_source_buffer_create(backing->memory.data(), backing->memory.size(), 0, &error);
    if (!source) return fail();
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    // libzip takes over the source only when opening succeeds; after a failure it is still ours to
    // free.
    zip_source_free(source);
    return fail();
  }
  zip_error_fini(&error);
  return ZipReader(archive, std::move(backing));
}

Result<ZipReader> ZipReader::open_file(const std::filesystem::path& path, OpenTexts texts) {
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer, before the regular-file
  // test below can turn it down. It does not change reads of regular files.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return make_error(std::string(texts.cannot_open) + system_error_text(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first because close() may overwrite errno.
    int error = errno;
    ::close(fd);
    return make_error(std::string(texts.cannot_open) + system_error_text(error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return make_error(std::string(texts.cannot_open) + "not a regular file");
  }
  std::shared_ptr<Backing> backing;
  // Nothing owns the descriptor until it is stored in the backing, so an allocation failure has to
  // close it here.
  try {
    backing = std::make_shared<Backing>();
  } catch (const std::bad_alloc&) {
    ::close(fd);
    throw;
  }
  backing->fd = fd;  // closed with the last reader
  backing->size = static_cast<std::uint64_t>(st.st_size);
  // Taken from the descriptor rather than the path, so it describes the file that was actually
  // opened.
  backing->stamp = file_stamp_of(fd);
  return open_backing(std::move(backing), texts.invalid);
}

Result<ZipReader> ZipReader::open_memory(std::span<const std::uint8_t> bytes, std::string_view invalid_text) {
  auto backing = std::make_shared<Backing>();
  backing->memory = bytes;
  backing->size = bytes.size();
  return open_backing(std::move(backing), invalid_text);
}

// Reads the directory again into a libzip handle of its own; only the backing is shared. With the
// empty prefix, a failure carries just libzip's message.
Result<ZipReader> ZipReader::another() const { return open_backing(backing_, ""); }

// The source is left with a null handle, which its destructor skips.
ZipReader::ZipReader(ZipReader&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)), backing_(std::move(other.backing_)) {}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
  if (this != &other) {
    // The old handle must go before it is overwritten; without the self-assignment test this would
    // discard the archive being kept.
    if (archive_) zip_discard(archive_);
    archive_ = std::exchange(other.archive_, nullptr);
    backing_ = std::move(other.backing_);
  }
  return *this;
}

ZipReader::~ZipReader() {
  // Discarding also frees the libzip source; `backing_` is released after this body, so the
  // descriptor is still open meanwhile.
  if (archive_) zip_discard(archive_);
}

std::uint64_t ZipReader::archive_size() const { return backing_ ? backing_->size : 0; }

std::optional<FileStamp> ZipReader::file_stamp() const { return backing_ ? backing_->stamp : std::nullopt; }

std::optional<FileStamp> ZipReader::current_file_stamp() const {
  return backing_ && backing_->fd >= 0 ? file_stamp_of(backing_->fd) : std::nullopt;
}

std::size_t ZipReader::entry_count() const {
  zip_int64_t n = zip_get_num_entries(archive_, 0);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::optional<ZipReader::EntryInfo> ZipReader::entry_info(std::size_t index) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, index, 0, &st) != 0) return std::nullopt;
  const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                              ZIP_STAT_ENCRYPTION_METHOD;
  // libzip flags the fields it could fill in. One missing flag rejects the entry, so a default
  // value is never passed off as a real size or checksum.
  if ((st.valid & needed) != needed) return std::nullopt;
  EntryInfo info;
  info.method = st.comp_method;
  info.encrypted = st.encryption_method != ZIP_EM_NONE;
  info.crc = st.crc;
  info.size = st.size;
  info.compressed_size = st.comp_size;
  return info;
}

std::optional<std::string> ZipReader::raw_name(std::size_t index) const {
  const char* name = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
  if (!name) return std::nullopt;
  return std::string(name);
}

Result<std::size_t> ZipReader::find(std::string_view raw_name) const {
  // libzip compares C strings, so a name with a NUL inside can match nothing.
  if (raw_name.find('\0') != std::string_view::npos) return make_error(zip_error_text(ZIP_ER_NOENT));
  // A string_view need not end in a NUL, hence the temporary string. The raw flag matches the
  // names that raw_name() returns.
  zip_int64_t index = zip_name_locate(archive_, std::string(raw_name).c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return make_error(zip_strerror(archive_));
  return static_cast<std::size_t>(index);
}

// `charge(n)` takes n more bytes from the budget, or refuses them.
template <class Charge>
ZipReader::EntryRead ZipReader::read_entry(std::size_t index, std::uint64_t limit, Charge&& charge) const {
  EntryRead out;
  zip_file_t* file = open_entry(archive_, index, 0, out);
  if (!file) return out;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[kReadChunk];
  const EntryCloser closer{file};  // also when running out of memory leaves by an exception
  for (;;) {
    // Reading must go on until 0 comes back: libzip compares the checksum on reaching the end of
    // the data and reports a mismatch as a negative result.
    zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
    if (n < 0) {
      out.failure = EntryRead::Failure::Read;
      out.message = zip_file_strerror(file);
      break;
    }
    if (n == 0) break;
    const auto got = static_cast<std::uint64_t>(n);
    // Tested before charging, so a chunk over the limit costs no budget. With a limit of 100000
    // and full chunks, 65536 passes and a second 65536 fails; an entry of exactly 100000 passes.
    if (bytes.size() + got > limit) {
      out.failure = EntryRead::Failure::Read;
      out.message = "entry is larger than the " + limit_text(limit) + " limit";
      break;
    }
    if (!charge(got)) {
      out.failure = EntryRead::Failure::Read;
      out.message = "archive holds more data than this open allows";
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // A failed read returns no partial content, but the chunks already charged stay charged.
  if (out.failure != EntryRead::Failure::None) return out;
  // Growth by doubling can leave up to half unused; photos stay in memory for long.
  if (bytes.capacity() - bytes.size() > bytes.size() / 8) bytes.shrink_to_fit();
  out.bytes = std::move(bytes);
  return out;
}

ZipReader::EntryRead ZipReader::read(std::size_t index, std::uint64_t limit, std::uint64_t* budget) const {
  return read_entry(index, limit, [&](std::uint64_t got) {
    // A null budget means that only `limit` applies.
    if (!budget) return true;
    if (got > *budget) return false;
    *budget -= got;
    return true;
  });
}

ZipReader::EntryRead ZipReader::read(std::size_t index, std::uint64_t limit,
                                     std::atomic<std::uint64_t>& shared_budget) const {
  return read_entry(index, limit, [&](std::uint64_t got) {
    std::uint64_t left = shared_budget.load(std::memory_order_relaxed);
    do {
      // A failed exchange reloads `left`, so the test repeats on the current value. If two threads
      // each want 65536 of 100000, one leaves 34464 and the other is then refused. Relaxed order
      // is enough because the counter guards no other data.
      if (got > left) return false;
    } while (!shared_budget.compare_exchange_weak(left, left - got, std::memory_order_relaxed));
    return true;
  });
}

ZipReader::EntryRead ZipReader::read_compressed(std::size_t index, std::uint64_t limit) const {
  EntryRead out;
  zip_file_t* file = open_entry(archive_, index, ZIP_FL_COMPRESSED, out);
  if (!file) return out;
  const EntryCloser closer{file};  // also when running out of memory leaves by an exception
  std::vector<std::uint8_t> bytes;
  // The data is never longer than the file that holds it.
  bytes.reserve(static_cast<std::size_t>(std::min(limit, archive_size())));
  // Reaching the limit ends the loop normally, unlike in read_entry, where passing it is a
  // failure. A limit of 0 gives an empty result.
  while (bytes.size() < limit) {
    const std::size_t at = bytes.size();
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk * 16, limit - at));
    // Grown first so that libzip writes straight into the vector, then cut back to what arrived.
    // Under a 1.5 MiB limit, full reads take 1 MiB and then 512 KiB.
    bytes.resize(at + want);
    zip_int64_t n = zip_fread(file, bytes.data() + at, want);
    if (n < 0) {
      out.failure = EntryRead::Failure::Read;
      out.message = zip_file_strerror(file);
      return out;
    }
    bytes.resize(at + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace vantrel
