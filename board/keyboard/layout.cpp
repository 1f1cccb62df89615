#include "board/keyboard/layout.h"

#include <string_view>

namespace board {
namespace {

constexpr size_t kQuarterKey = 11, kRowPitch = 40, kGap = 4, kMargin = 4;
constexpr size_t kPlainKey = 4;

/// Lays keys out row by row. Widths are in quarters of a letter's key.
class LayoutBuilder {
 public:
  LayoutBuilder& Keys(std::u16string_view plain, std::u16string_view shifted = {}, size_t quarters = kPlainKey) {
    for (size_t i = 0; i < plain.size(); ++i) Add(plain[i], shifted.empty() ? plain[i] : shifted[i], quarters);
    return *this;
  }

  LayoutBuilder& Key(KeyFace face, size_t quarters = kPlainKey) {
    Add(static_cast<char16_t>(face), static_cast<char16_t>(face), quarters);
    return *this;
  }

  LayoutBuilder& NextRow() {
    x_ = kMargin;
    y_ += kRowPitch;
    return *this;
  }

  KeyLayout Build() { return {x_ + kGap + kMargin, y_ + kRowPitch + kGap + kMargin, std::move(keys_)}; }

 private:
  void Add(char16_t face, char16_t shiftedFace, size_t quarters) {
    keys_.push_back({x_ + kGap, y_ + kGap, quarters * kQuarterKey - kGap, kRowPitch - kGap, face, shiftedFace});
    x_ += quarters * kQuarterKey;
  }

  std::vector<SoftKey> keys_;
  size_t x_ = kMargin, y_ = kMargin;
};

}  // namespace

EFI_INPUT_KEY SoftKey::Stroke(bool shifted) const {
  switch (static_cast<KeyFace>(face)) {
    case KeyFace::Backspace: return {SCAN_NULL, CHAR_BACKSPACE};
    case KeyFace::Enter: return {SCAN_NULL, CHAR_CARRIAGE_RETURN};
    case KeyFace::Tab: return {SCAN_NULL, CHAR_TAB};
    case KeyFace::Escape: return {SCAN_ESC, CHAR_NULL};
    case KeyFace::Left: return {SCAN_LEFT, CHAR_NULL};
    case KeyFace::Up: return {SCAN_UP, CHAR_NULL};
    case KeyFace::Right: return {SCAN_RIGHT, CHAR_NULL};
    case KeyFace::Down: return {SCAN_DOWN, CHAR_NULL};
    default: return {SCAN_NULL, Face(shifted)};
  }
}

KeyLayout FullKeyLayout() {
  LayoutBuilder rows;
  rows.Keys(u"`1234567890-=", u"~!@#$%^&*()_+").Key(KeyFace::Backspace, 8).NextRow();
  rows.Key(KeyFace::Tab, 6).Keys(u"qwertyuiop[]", u"QWERTYUIOP{}").Keys(u"\\", u"|", 6).NextRow();
  rows.Key(KeyFace::Escape, 7).Keys(u"asdfghjkl;'", u"ASDFGHJKL:\"").Key(KeyFace::Enter, 9).NextRow();
  rows.Key(KeyFace::Shift, 9).Keys(u"zxcvbnm,./", u"ZXCVBNM<>?").Key(KeyFace::Shift, 11).NextRow();
  rows.Keys(u" ", u" ", 44).Key(KeyFace::Left).Key(KeyFace::Up).Key(KeyFace::Down).Key(KeyFace::Right);
  return rows.Build();
}

KeyLayout NumericKeyLayout() {
  LayoutBuilder rows;
  rows.Keys(u"789").Key(KeyFace::Backspace, 6).NextRow();
  rows.Keys(u"456").Keys(u"+", u"+", 6).NextRow();
  rows.Keys(u"123").Keys(u"-", u"-", 6).NextRow();
  rows.Key(KeyFace::Escape).Keys(u"0.").Key(KeyFace::Enter, 6);
  return rows.Build();
}

}  // namespace board
