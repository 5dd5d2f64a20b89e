// Identifiers and timestamps of the document: version-4 UUIDs and UTC times
// with nanosecond resolution. Their JSON text forms live in json/.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace vantrel {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};
  auto operator<=>(const Uuid&) const = default;
  bool is_nil() const;
  // 36 lower-case hyphenated characters.
  std::string to_string() const;
  // A fresh random version-4 UUID.
  static Uuid random_v4();
};

using ElementId = Uuid;
using PageId = Uuid;

// A UTC instant: seconds since 1970-01-01T00:00:00Z and the nanoseconds within that second.
struct UtcTimestamp {
  std::int64_t seconds = 0;
  std::uint32_t nanos = 0;  // 0..999'999'999
  auto operator<=>(const UtcTimestamp&) const = default;
  static UtcTimestamp now();
};

}  // namespace vantrel

template <>
struct std::hash<vantrel::Uuid> {
  std::size_t operator()(const vantrel::Uuid& id) const noexcept {
    std::uint64_t a = 0, b = 0;
    for (int i = 0; i < 8; ++i) a = (a << 8) | id.bytes[static_cast<std::size_t>(i)];
    for (int i = 8; i < 16; ++i) b = (b << 8) | id.bytes[static_cast<std::size_t>(i)];
    return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
  }
};
