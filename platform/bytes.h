// Reading and writing bytes whose layout is fixed by a file, a variable or a wire.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

template <typename T>
concept PlainData = std::is_trivially_copyable_v<T>;

inline Bytes BytesAt(const void* data, size_t size) { return {static_cast<const uint8_t*>(data), size}; }
inline MutableBytes MutableBytesAt(void* data, size_t size) { return {static_cast<uint8_t*>(data), size}; }

/// The bytes of one object.
template <PlainData T>
Bytes BytesOf(const T& object) {
  return BytesAt(&object, sizeof object);
}

template <PlainData T>
MutableBytes MutableBytesOf(T& object) {
  return MutableBytesAt(&object, sizeof object);
}

/// The bytes of the elements of a vector, span or string.
template <typename Range>
Bytes BytesIn(const Range& range) {
  return BytesAt(std::data(range), std::size(range) * sizeof *std::data(range));
}

inline bool SameBytes(Bytes a, Bytes b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

/// Copies as much as both sides hold and returns that count. The two may overlap.
inline size_t CopyBytes(MutableBytes to, Bytes from) {
  const size_t count = std::min(to.size(), from.size());
  if (count != 0) std::memmove(to.data(), from.data(), count);
  return count;
}

/// `size` bytes from `offset`, or nothing when they do not all lie inside.
template <typename Byte>
std::optional<std::span<Byte>> Slice(std::span<Byte> bytes, size_t offset, size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
  return bytes.subspan(offset, size);
}

/// A copy of the record at `offset`, or nothing when it does not fit.
template <PlainData T>
std::optional<T> ReadAt(Bytes bytes, size_t offset = 0) {
  const auto field = Slice(bytes, offset, sizeof(T));
  if (!field) return std::nullopt;
  T value;
  std::memcpy(&value, field->data(), sizeof value);
  return value;
}

/// Stores a record at `offset`; false, with nothing written, when it does not fit.
template <PlainData T>
bool WriteAt(MutableBytes bytes, size_t offset, const T& value) {
  const auto field = Slice(bytes, offset, sizeof(T));
  if (field) std::memcpy(field->data(), &value, sizeof value);
  return field.has_value();
}

/// The little-endian number in the first eight bytes at most.
inline uint64_t NumberIn(Bytes bytes) {
  uint64_t value = 0;
  CopyBytes(MutableBytesOf(value), bytes);
  return value;
}

/// The whole elements that the bytes hold.
template <PlainData T>
std::vector<T> ElementsIn(Bytes bytes) {
  std::vector<T> list(bytes.size() / sizeof(T));
  CopyBytes(MutableBytesAt(list.data(), list.size() * sizeof(T)), bytes);
  return list;
}

/// The value that makes the bytes sum to zero.
inline uint8_t Checksum8(Bytes bytes) {
  uint8_t sum = 0;
  for (const uint8_t byte : bytes) sum += byte;
  return static_cast<uint8_t>(-sum);
}

constexpr size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

/// The bounded reader through which all bytes from outside pass. A read that does not fit consumes nothing.
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes) : bytes_(bytes) {}

  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return Remaining() == 0; }
  Bytes Rest() const { return bytes_.subspan(position_); }

  bool Skip(size_t count) { return Take(count).has_value(); }
  bool Seek(size_t position) {
    if (position > bytes_.size()) return false;
    position_ = position;
    return true;
  }

  std::optional<Bytes> Take(size_t count) {
    const auto taken = Slice(bytes_, position_, count);
    if (taken) position_ += count;
    return taken;
  }

  template <PlainData T>
  std::optional<T> Peek() const {
    return ReadAt<T>(bytes_, position_);
  }

  template <PlainData T>
  std::optional<T> Read() {
    const auto value = Peek<T>();
    if (value) position_ += sizeof(T);
    return value;
  }

  std::optional<uint8_t> U8() { return Read<uint8_t>(); }
  std::optional<uint16_t> U16() { return Read<uint16_t>(); }
  std::optional<uint32_t> U32() { return Read<uint32_t>(); }
  std::optional<uint64_t> U64() { return Read<uint64_t>(); }

  std::optional<uint16_t> U16Be() {
    const auto value = U16();
    return value ? std::optional(__builtin_bswap16(*value)) : std::nullopt;
  }
  std::optional<uint32_t> U32Be() {
    const auto value = U32();
    return value ? std::optional(__builtin_bswap32(*value)) : std::nullopt;
  }

  /// A zero-terminated text of `Char`; nothing when the terminator is missing.
  template <typename Char = char16_t>
  std::optional<std::basic_string<Char>> Text() {
    ByteReader ahead = *this;
    std::basic_string<Char> text;
    while (const auto c = ahead.Read<Char>()) {
      if (*c == 0) {
        *this = ahead;
        return text;
      }
      text += *c;
    }
    return std::nullopt;
  }

 private:
  Bytes bytes_;
  size_t position_ = 0;
};

/// Builds a small record or packet piece by piece.
class ByteWriter {
 public:
  ByteWriter& Append(Bytes bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }

  template <PlainData T>
  ByteWriter& Write(const T& value) {
    return Append(BytesOf(value));
  }

  ByteWriter& U8(uint8_t value) { return Write(value); }
  ByteWriter& U16(uint16_t value) { return Write(value); }
  ByteWriter& U32(uint32_t value) { return Write(value); }
  ByteWriter& U64(uint64_t value) { return Write(value); }
  ByteWriter& U16Be(uint16_t value) { return Write(__builtin_bswap16(value)); }
  ByteWriter& U32Be(uint32_t value) { return Write(__builtin_bswap32(value)); }

  /// The text and its terminator.
  ByteWriter& Text(std::u16string_view text) { return Append(BytesIn(text)).U16(0); }
  ByteWriter& Text(std::string_view text) { return Append(BytesIn(text)).U8(0); }

  ByteWriter& Zeros(size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
  }

  /// Fills in a field, such as a length, that was written before its value was known.
  template <PlainData T>
  void Patch(size_t offset, const T& value) {
    WriteAt(bytes_, offset, value);
  }

  size_t Size() const { return bytes_.size(); }
  Bytes View() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};
