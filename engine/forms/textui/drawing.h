// What the text-mode classes draw with. Their measures are signed, since layouts subtract freely and a narrow screen
// must give an empty area, not a huge one.
#pragma once

#include "engine/core/screen/text_metrics.h"
#include "engine/core/screen/text_screen.h"
#include "engine/forms/textui/palette.h"

namespace engine {

inline constexpr char16_t kHorizontalLine = u'─', kLeftTee = u'├', kFullBlock = u'█';

struct Area {
  int column = 0, row = 0, width = 0, height = 0;

  int LastColumn() const { return column + width - 1; }
  int LastRow() const { return row + height - 1; }
  bool Contains(const Action::Pointer& pointer) const;
  operator CellRect() const;  // NOLINT(google-explicit-constructor)
};

inline int ScreenColumns() { return static_cast<int>(gGrid.columns); }
inline int ScreenRows() { return static_cast<int>(gGrid.rows); }
inline int TextColumns(std::u16string_view text) { return static_cast<int>(CellsOf(text)); }

std::u16string_view FittingPart(std::u16string_view text, int columns);
/// The text itself when it fits into `columns`; otherwise as much as fits there with "..." after it.
std::u16string Ellipsized(std::u16string_view text, int columns);
std::vector<std::u16string> LinesOf(std::u16string_view text);
int WidestLine(std::u16string_view text);
/// The rows that a text takes when it is wrapped; at least 1.
int WrappedRows(std::u16string_view text, int width);

/// Cut to the area when that is one row high, and wrapped otherwise.
void DrawTextIn(const Area& area, std::u16string_view text, Attribute attribute);
void DrawRepeated(int column, int row, int count, char16_t character, Attribute attribute);
void BlankArea(const Area& area, Attribute attribute);
/// A line across a frame that joins both its sides.
void DrawSeparator(const Area& frame, int row);
/// Arrows at the top and bottom of a column, and between them a track whose rows [thumbTop, thumbEnd) are solid.
void DrawScrollBar(int column, int top, int bottom, int thumbTop, int thumbEnd, Attribute attribute);
void MarkAreaDirty(const Area& area);

void ShowCursorAt(int column, int row, Attribute attribute);
void HideCursor();

/// Gives the console's cursor its visibility back at the end of a scope.
class [[nodiscard]] CursorKeeper {
 public:
  CursorKeeper();
  CursorKeeper(const CursorKeeper&) = delete;
  ~CursorKeeper();

 private:
  bool visible_;
};

}  // namespace engine
