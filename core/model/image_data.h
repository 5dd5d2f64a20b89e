// ImageData: the bytes of an element's placed image, held as a shared immutable
// buffer so that copies of a project (undo entries, job copies) never duplicate
// photo bytes while still behaving as values: nothing writes into a buffer once shared.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vantrel {

class ImageData {
 public:
  ImageData() = default;
  explicit ImageData(std::vector<std::uint8_t> bytes)
      : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
  ImageData(const std::uint8_t* data, std::size_t size) : ImageData(std::vector<std::uint8_t>(data, data + size)) {}

  std::span<const std::uint8_t> bytes() const {
    return bytes_ ? std::span<const std::uint8_t>(*bytes_) : std::span<const std::uint8_t>();
  }
  const std::uint8_t* data() const { return bytes_ ? bytes_->data() : nullptr; }
  std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
  bool empty() const { return size() == 0; }

  // Identity of the buffer: equal for copies that share it; a key for decode caches.
  const void* identity() const { return bytes_.get(); }
  // The shared owner, for caches that must keep the identity alive.
  const std::shared_ptr<const std::vector<std::uint8_t>>& shared() const { return bytes_; }

  // Value comparison of the bytes (cheap when shared).
  friend bool operator==(const ImageData& a, const ImageData& b) {
    if (a.bytes_ == b.bytes_) return true;
    if (a.size() != b.size()) return false;
    auto x = a.bytes(), y = b.bytes();
    return std::equal(x.begin(), x.end(), y.begin());
  }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

}  // namespace vantrel
