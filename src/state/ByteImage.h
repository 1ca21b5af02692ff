#pragma once
// Little-endian byte images of the game's records, written and read field by
// field. A record's fields are listed once, in a template that takes either
// a ByteWriter (values go out) or a ByteReader (the same members are filled
// in), so a file's field order cannot differ between saving and loading.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/Cp1252.h"

namespace nibbet {

// The longest text a counted string holds.
constexpr std::size_t MaxCountedString = 65535;

// Writes fields in order into a vector that it grows ahead; Finish() gives
// back the room not used.
class ByteWriter {
 public:
  // expected: about how many bytes will be written, so that the vector is
  // grown once.
  ByteWriter(std::vector<uint8_t>& out, std::size_t expected) : out_(out), size_(out.size()) {
    out_.resize(size_ + expected);
  }
  void operator()(uint8_t v) { Number(v); }
  void operator()(int16_t v) { Number(v); }
  void operator()(int32_t v) { Number(v); }
  // A counted string: an unsigned 16-bit byte count, then the text in
  // Windows-1252. A longer text cannot be counted in 16 bits, so it is cut.
  void operator()(const std::string& utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > MaxCountedString) bytes.resize(MaxCountedString);
    Number(static_cast<uint16_t>(bytes.size()));
    Raw(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
  void Raw(std::span<const uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
  }
  // The vector holds just what was written.
  void Finish() { out_.resize(size_); }

 private:
  template <class T>
  void Number(T v) {
    auto raw = std::bit_cast<std::array<uint8_t, sizeof(T)>>(v);
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
    std::memcpy(Room(sizeof(T)), raw.data(), sizeof(T));
  }
  // The place for the next n bytes. A saved game has some 15,000 fields, so
  // the vector grows ahead rather than byte by byte.
  uint8_t* Room(std::size_t n) {
    if (n > out_.size() - size_) out_.resize(std::max(2 * out_.size(), size_ + n + 4096));
    uint8_t* at = out_.data() + size_;
    size_ += n;
    return at;
  }

  std::vector<uint8_t>& out_;
  std::size_t size_;
};

// Reads fields in order. Past the end every field reads as zero or empty and
// Complete() turns false.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Complete() const { return complete_; }
  std::size_t Used() const { return pos_; }

  std::span<const uint8_t> Take(std::size_t n) {
    if (n > bytes_.size() - pos_) {
      complete_ = false;
      auto rest = bytes_.subspan(pos_);
      pos_ = bytes_.size();
      return rest;
    }
    auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  void operator()(uint8_t& v) { v = Number<uint8_t>(); }
  void operator()(int16_t& v) { v = Number<int16_t>(); }
  void operator()(int32_t& v) { v = Number<int32_t>(); }
  void operator()(std::string& v) { Text(Number<uint16_t>(), v); }
  // Fills out with the next bytes; what the image does not hold becomes 0.
  void Raw(std::span<uint8_t> out) {
    auto part = Take(out.size());
    std::fill(std::copy(part.begin(), part.end(), out.begin()), out.end(), 0);
  }
  // n bytes of Windows-1252 text into out (its storage is reused); empty
  // when the image ends first.
  void Text(std::size_t n, std::string& out) {
    auto text = Take(n);
    if (!complete_) {
      out.clear();
      return;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size());
    if (AsciiPrefix(bytes) == bytes.size())
      out.assign(bytes);  // plain text reads as it stands
    else
      Cp1252ToUtf8(bytes, out);
  }
  // A little-endian whole number; 0 past the end. Saved games hold some
  // 15,000 of them, so this is one bounds check and one copy.
  template <class T>
  T Number() {
    if (sizeof(T) > bytes_.size() - pos_) {
      Take(sizeof(T));
      return 0;
    }
    std::array<uint8_t, sizeof(T)> raw;
    std::memcpy(raw.data(), bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
    return std::bit_cast<T>(raw);
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool complete_ = true;
};

}  // namespace nibbet
