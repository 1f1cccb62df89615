// The part of the text screen in which drivers print during POST. Lines wait in the grid until the area is shown.
#pragma once

#include "engine/core/screen/text_screen.h"

namespace engine {

struct PostMessageArea {
  size_t lastRow = kFullGrid.rows;
  size_t columnLimit = kFullGrid.columns;
  size_t topRow = 0;
  size_t column = 0, row = 0;  ///< The write position.
  bool visible = false;
  uint8_t attribute = kKeepAttribute;
};

inline PostMessageArea gPostArea;

/// With `wrap` the text is a whole message that ends its line; without, the next text continues it.
void WritePostMessageArea(std::u16string_view text, bool wrap);

/// Moves the area's lines up by one, and returns its last row, which is now blank.
size_t ScrollPostArea();

/// Moves the lines so far to start at `firstRow`, keeping the newest, and shows them.
void ShowPostMessageArea(size_t firstRow);

}  // namespace engine
