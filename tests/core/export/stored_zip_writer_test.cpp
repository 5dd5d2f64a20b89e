/*
 * Writes small archives with the stored-entry zip writer and reads one back through libzip, and
 * through unzip where it is installed. Each entry takes two calls, begin_entry() and then
 * write_entry_data() with the same bytes; finish() follows the last entry, and the output file is
 * closed after that. The second test breaks this order and expects errors.
 */
#include "export/stored_zip_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "core/export/external_tools.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

// The span only points at the string's memory, so the text must outlive it; the literals used here
// do.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(StoredZipWriter, LibzipReadsStoredEntriesDated1980) {
  const auto path = test::scratch_dir("stored_zip") / "a.zip";
  {
    // The inner scope ends the writer and the file before libzip opens the path.
    auto file = OutputFile::create(path);
    ASSERT_TRUE(file.ok());
    StoredZipWriter zip(*file);
    // The third content starts with a zero byte, so its length is given: 3 control bytes + 6
    // letters = 9. Without it the view would end at once and be empty. The second content covers
    // an entry with no data.
    const std::string_view contents[] = {"first", "", std::string_view("\0\1\2binary", 9)};
    const char* names[] = {"page-001.jpg", "empty.bin", "dir/page-003.jpg"};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(zip.begin_entry(names[i], bytes_of(contents[i])).ok());
      ASSERT_TRUE(zip.write_entry_data(bytes_of(contents[i])).ok());
    }
    ASSERT_TRUE(zip.finish().ok());
    ASSERT_TRUE(file->close().ok());
  }
  int err = 0;
  // ZIP_CHECKCONS makes libzip apply stricter consistency checks and refuse the archive if they
  // fail.
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  ASSERT_NE(za, nullptr) << err;
  ASSERT_EQ(zip_get_num_entries(za, 0), 3);
  const char* expected_names[] = {"page-001.jpg", "empty.bin", "dir/page-003.jpg"};
  const std::size_t expected_sizes[] = {5, 0, 9};
  for (zip_int64_t i = 0; i < 3; ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st), 0);
    EXPECT_STREQ(st.name, expected_names[i]);
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    EXPECT_EQ(st.size, expected_sizes[i]);
    EXPECT_EQ(st.comp_size, expected_sizes[i]);
    struct tm tm {};
    localtime_r(&st.mtime, &tm);  // libzip turns the DOS fields into local time
    EXPECT_EQ(tm.tm_year + 1900, 1980);
    // tm_mon counts from 0, so 0 is January.
    EXPECT_EQ(tm.tm_mon, 0);
    EXPECT_EQ(tm.tm_mday, 1);
    EXPECT_EQ(tm.tm_hour, 0);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    ASSERT_EQ(zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes), 0);
    EXPECT_EQ(opsys, ZIP_OPSYS_UNIX);
    // For Unix entries the high 16 bits hold the file mode: 0100000 marks a regular file and 0644
    // gives its permissions.
    EXPECT_EQ(attributes >> 16, 0100644u);
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    ASSERT_NE(f, nullptr);
    // Larger than the longest entry (9 bytes), so one read asks for more than the entry holds.
    char buf[32];
    zip_int64_t n = zip_fread(f, buf, sizeof buf);
    EXPECT_EQ(n, static_cast<zip_int64_t>(expected_sizes[i]));  // a bad CRC would fail the read
    zip_fclose(f);
  }
  zip_close(za);

  if (test::tool_available("unzip")) {
    auto run = test::run_tool("unzip -tq " + test::shell_quote(path.string()));
    EXPECT_EQ(run.status, 0) << run.output;
  }
}

TEST(StoredZipWriter, RefusesMisuse) {
  const auto path = test::scratch_dir("stored_zip_misuse") / "b.zip";
  auto file = OutputFile::create(path);
  ASSERT_TRUE(file.ok());
  StoredZipWriter zip(*file);
  // The refused empty name must leave the writer usable, since the next begin_entry() has to
  // succeed.
  EXPECT_FALSE(zip.begin_entry("", bytes_of("x")).ok());
  ASSERT_TRUE(zip.begin_entry("a", bytes_of("abc")).ok());
  EXPECT_FALSE(zip.finish().ok());                            // data still owed
  EXPECT_FALSE(zip.write_entry_data(bytes_of("ab")).ok());    // wrong length
}

}  // namespace
}  // namespace vantrel
