// The host's keyboard, text console and display.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace host {

/// Queues a key. Firmware that drops type-ahead must run between two of them.
void PressKey(KeyChord key);
size_t KeysWaiting();

struct TextConsole {
  struct Cell {
    char16_t character = u' ';  ///< 0 in the second half of a wide one.
    uint8_t attribute = 7;
  };

  std::vector<std::vector<Cell>> rows;
  size_t charactersSent = 0;

  /// Without its trailing blanks.
  std::u16string Row(size_t row) const;
  bool Shows(std::u16string_view text) const;
};
/// Has the modes 80 x 25 and 100 x 31, and starts in the second. A reset selects the first.
inline TextConsole gConsole;

struct Display {
  struct Mode {
    uint32_t width, height;
  };

  std::vector<Mode> modes;
  Mode current{};
  std::vector<uint32_t> pixels;  ///< 0x00RRGGBB.
  size_t pixelsFlushed = 0;

  uint32_t At(size_t x, size_t y) const { return pixels[y * current.width + x]; }
  /// The pixels of a rectangle, a row after another.
  std::vector<uint32_t> Area(size_t left, size_t top, size_t right, size_t bottom) const;
  /// Replaces the modes and selects the last.
  void SetModes(std::vector<Mode> offered);
  /// Writes build/FLAVOUR/screens/NAME.png.
  void SavePng(const std::string& name) const;
};
inline Display gDisplay;

}  // namespace host
