/*
 * Helpers shared by the tests: raw deflate compression, fresh scratch directories, corpus files
 * and whole-file reading and writing. Everything placed by scratch_dir and save_corpus lies under
 * VANTREL_TEST_OUTPUT.
 */
#include "support/test_support.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

namespace vantrel::test {

// The negative window bits select a raw stream without zlib header or checksum.
std::vector<std::uint8_t> raw_deflate(std::span<const std::uint8_t> in, int level, int mem_level) {
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, mem_level, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound gives the worst-case size, so a single call with Z_FINISH can complete the
  // stream. The buffer is cut to the real length afterwards.
  std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(in.size())));
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// The process id separates parallel test runs and the counter separates calls within one. Process
// ids get reused, so a leftover directory of the same name is removed first.
std::filesystem::path scratch_dir(std::string_view name) {
  static std::atomic<int> counter{0};
  std::filesystem::path dir = std::filesystem::path(VANTREL_TEST_OUTPUT) / "scratch" /
                              (std::string(name) + "-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1)));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void save_corpus(std::string_view target, std::string_view name, std::span<const std::uint8_t> bytes) {
  std::filesystem::path dir = std::filesystem::path(VANTREL_TEST_OUTPUT) / "corpus" / std::string(target);
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / std::string(name), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Views the text's bytes in place and hands them to the overload above.
void save_corpus(std::string_view target, std::string_view name, std::string_view text) {
  save_corpus(target, name,
              std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vantrel::test
