/*
 * Checks the deflate settings used for archive entries from two sides: what deflate_entry writes,
 * and whether deflates_as_stored recognises such a stream from its opening bytes and total length.
 * Generated content feeds both: word text that compresses well and random bytes that hardly do.
 * Fixed seeds keep the bytes the same from run to run, so the expected answers in the case table
 * hold.
 */
#include "project/entry_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "support/test_support.h"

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
  // The last word usually overshoots, so the cut may fall inside a word; the size is then exact.
  out.resize(size);
  return out;
}

bool check(const std::vector<std::uint8_t>& content, const std::vector<std::uint8_t>& stream) {
  // The prefix is capped but the third argument is the full length, so a stream shorter than
  // kStoredPrefixChecked is passed whole and a longer one is judged by its prefix and length.
  const std::size_t shown = std::min(stream.size(), kStoredPrefixChecked);
  return deflates_as_stored(content, {stream.data(), shown}, stream.size());
}

TEST(DeflateEntry, IsWhatLibzipsDeflateWrites) {
  const auto content = text_bytes(100'000, 1);
  const DeflatedEntry made = deflate_entry(content);
  ASSERT_TRUE(made.ok);
  EXPECT_EQ(made.size, content.size());
  EXPECT_EQ(made.crc, crc32_z(0, content.data(), content.size()));
  EXPECT_EQ(made.data, test::raw_deflate(content, 6, MAX_MEM_LEVEL));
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
  // Random bytes barely compress, so the middle of the photo's stream lies near byte 350,000; the
  // case holds only while kStoredPrefixChecked stays below that.
  auto flipped_late = [](std::vector<std::uint8_t> v) {
    v[v.size() / 2] ^= 1;  // past the part compared: not seen, as designed
    return v;
  };
  const Case cases[] = {
      {"small, our own stream (compared whole)", small, deflate_entry(small).data, true},
      {"small, one byte short", small, cut(deflate_entry(small).data), false},
      {"small, level 1", small, test::raw_deflate(small, 1, MAX_MEM_LEVEL), false},
      {"photo-like, our own stream", photo, deflate_entry(photo).data, true},
      {"photo-like, blocks of another size (memory level 8)", photo, test::raw_deflate(photo, 6, 8), false},
      {"text, our own stream", text, deflate_entry(text).data, true},
      {"text, level 9", text, test::raw_deflate(text, 9, MAX_MEM_LEVEL), false},
      {"text, level 1", text, test::raw_deflate(text, 1, MAX_MEM_LEVEL), false},
      {"text, memory level 8", text, test::raw_deflate(text, 6, 8), false},
      {"text, another text's stream", text, deflate_entry(text_bytes(900'000, 5)).data, false},
      {"photo-like, a change past the part compared", photo, flipped_late(deflate_entry(photo).data), true},
      {"six megabytes of one byte, our own stream", huge_runs, deflate_entry(huge_runs).data, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case expects false for our own stream: a false answer means not recognised, which
    // need not mean different.
    EXPECT_EQ(check(c.content, c.stream), c.same);
  }
}

}  // namespace
}  // namespace vantrel
