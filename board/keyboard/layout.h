// Where the keys of the on-screen keyboard lie, and what they type.
#pragma once

#include <vector>

#include "platform/uefi/console.h"

namespace board {

/// The cells of the sheet of key faces: the printable characters from the space on, then these.
enum class KeyFace : char16_t { Backspace = 0x80, Enter, Shift, Escape, Tab, Left, Up, Right, Down };

struct SoftKey {
  size_t x, y, width, height;
  char16_t face, shiftedFace;

  bool Is(KeyFace wanted) const { return face == static_cast<char16_t>(wanted); }
  bool Contains(size_t px, size_t py) const { return px - x < width && py - y < height; }
  char16_t Face(bool shifted) const { return shifted ? shiftedFace : face; }
  EFI_INPUT_KEY Stroke(bool shifted) const;
};

struct KeyLayout {
  size_t width = 0, height = 0;
  std::vector<SoftKey> keys;
};

KeyLayout FullKeyLayout();
KeyLayout NumericKeyLayout();

}  // namespace board
