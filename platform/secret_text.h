#pragma once

#include "platform/memory.h"
#include "platform/text.h"

/// A text of bounded length that never moves and leaves nothing behind: the cells after it are always zero, and all
/// are wiped at the end.
class SecretText {
 public:
  explicit SecretText(size_t capacity, std::u16string_view text = {}) : cells_(capacity + 1) { Assign(text); }
  SecretText(const SecretText&) = default;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { Clear(); }

  /// Keeps as much as fits.
  void Assign(std::u16string_view text) { StoreText(cells_, text); }
  void Clear() { Wipe(MutableBytesAt(cells_.data(), cells_.size() * sizeof(char16_t))); }

  /// False when the text is full.
  bool Append(char16_t character) {
    if (Full()) return false;
    cells_[Length()] = character;
    return true;
  }
  void RemoveLast() {
    if (!Empty()) cells_[Length() - 1] = 0;
  }

  size_t Length() const { return View().size(); }
  size_t Capacity() const { return cells_.size() - 1; }
  bool Empty() const { return cells_.front() == 0; }
  bool Full() const { return Length() == Capacity(); }

  /// Terminated.
  std::u16string_view View() const { return cells_.data(); }
  /// All `Capacity()` cells, as a question's storage holds them.
  std::span<char16_t> Field() { return std::span(cells_).first(Capacity()); }
  Bytes FieldBytes() const { return BytesAt(cells_.data(), Capacity() * sizeof(char16_t)); }
  MutableBytes MutableFieldBytes() { return MutableBytesAt(cells_.data(), Capacity() * sizeof(char16_t)); }

 private:
  std::vector<char16_t> cells_;
};

/// Turns a to z into A to Z, with no regard to a terminator.
inline void WideUpperCase(std::span<char16_t> text) {
  for (char16_t& character : text) character = ToUpper(character);
}
