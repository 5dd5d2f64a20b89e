#include "project/entry_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace vantrel {
namespace {

std::vector<std::uint8_t> random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// Words of a small vocabulary: matches everywhere, so every deflate setting shows.
std::vector<std::uint8_t> text_bytes(std::size_t size, unsigned seed) {
  static const std::string kWords[] = {"ink ", "panel ", "balloon ", "gutter ", "bleed ", "tail "};
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out;
  while (out.size() < size) {
    const std::string& w = kWords[rng() % 6];
    out.insert(out.end(), w.begin(), w.end());
  }
  out.resize(size);
  return out;
}

// A whole raw deflate stream with the given settings.
std::vector<std::uint8_t> deflate_with(const std::vector<std::uint8_t>& in, int level, int mem_level) {
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, mem_level, Z_DEFAULT_STRATEGY), Z_OK);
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

bool check(const std::vector<std::uint8_t>& content, const std::vector<std::uint8_t>& stream) {
  const std::size_t shown = std::min(stream.size(), kStoredPrefixChecked);
  return deflates_as_stored(content, {stream.data(), shown}, stream.size());
}

TEST(DeflateEntry, IsWhatLibzipsDeflateWrites) {
  const auto content = text_bytes(100'000, 1);
  const DeflatedEntry made = deflate_entry(content);
  ASSERT_TRUE(made.ok);
  EXPECT_EQ(made.size, content.size());
  EXPECT_EQ(made.crc, crc32_z(0, content.data(), content.size()));
  EXPECT_EQ(made.data, deflate_with(content, 6, MAX_MEM_LEVEL));
}

TEST(DeflatesAsStored, TellsTheSavesOwnStreamFromAnyOther) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> content;
    std::vector<std::uint8_t> stream;
    bool same;
  };
  const auto small = text_bytes(5'000, 2), photo = random_bytes(700'000, 3), text = text_bytes(900'000, 4),
             huge_runs = std::vector<std::uint8_t>(6u << 20, 0x41);
  auto cut = [](std::vector<std::uint8_t> v) {
    v.pop_back();
    return v;
  };
  auto flipped_late = [](std::vector<std::uint8_t> v) {
    v[v.size() / 2] ^= 1;  // past the part compared: not seen, as designed
    return v;
  };
  const Case cases[] = {
      {"small, our own stream (compared whole)", small, deflate_entry(small).data, true},
      {"small, one byte short", small, cut(deflate_entry(small).data), false},
      {"small, level 1", small, deflate_with(small, 1, MAX_MEM_LEVEL), false},
      {"photo-like, our own stream", photo, deflate_entry(photo).data, true},
      {"photo-like, blocks of another size (memory level 8)", photo, deflate_with(photo, 6, 8), false},
      {"text, our own stream", text, deflate_entry(text).data, true},
      {"text, level 9", text, deflate_with(text, 9, MAX_MEM_LEVEL), false},
      {"text, level 1", text, deflate_with(text, 1, MAX_MEM_LEVEL), false},
      {"text, memory level 8", text, deflate_with(text, 6, 8), false},
      {"text, another text's stream", text, deflate_entry(text_bytes(900'000, 5)).data, false},
      {"photo-like, a change past the part compared", photo, flipped_late(deflate_entry(photo).data), true},
      {"six megabytes of one byte, our own stream", huge_runs, deflate_entry(huge_runs).data, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(check(c.content, c.stream), c.same);
  }
}

}  // namespace
}  // namespace vantrel
