/*
 * Makes random ids and current timestamps and formats ids as text, keeping the version bits of an
 * id and the nanosecond range of a time valid.
 */
#include "model/ids.h"

#include <uuid/uuid.h>

#include <chrono>

namespace vantrel {

bool Uuid::is_nil() const {
  for (auto b : bytes)
    if (b != 0) return false;
  return true;
}

std::string Uuid::to_string() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0xF]);
  }
  return out;
}

Uuid Uuid::random_v4() {
  Uuid id;
  uuid_t raw;
  uuid_generate_random(raw);
  for (std::size_t i = 0; i < 16; ++i) id.bytes[i] = raw[i];
  // uuid_generate_random already sets these; force them in case it fell back to time-based.
  id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);
  // Keeps the low six bits and sets the top two to binary 10, so the fourth group starts with 8,
  // 9, a or b.
  id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);
  return id;
}

UtcTimestamp UtcTimestamp::now() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  UtcTimestamp t;
  t.seconds = ns / 1'000'000'000;
  std::int64_t rem = ns % 1'000'000'000;
  // Division truncates toward zero, so a clock before 1970 gives a negative remainder: -1 ns
  // becomes second -1 with 999'999'999 nanos.
  if (rem < 0) {
    rem += 1'000'000'000;
    t.seconds -= 1;
  }
  t.nanos = static_cast<std::uint32_t>(rem);
  return t;
}

}  // namespace vantrel
