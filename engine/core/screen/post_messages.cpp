#include "engine/core/screen/post_messages.h"

#include "engine/core/screen/text_metrics.h"

namespace engine {
namespace {

PostMessageArea& area = gPostArea;

size_t LastRow() { return std::min(area.lastRow, gGrid.rows - 1); }

void Blank(std::span<Cell> row) { std::fill(row.begin(), row.end(), Cell{}); }

void NewLine() {
  area.column = 0;
  area.row = std::min(area.row + 1, gGrid.rows);
}

/// Writes as much as fits on the current line, and at least one character.
void WritePiece(std::u16string_view& text, size_t width) {
  if (area.column + CellsOf(text[0]) > width) NewLine();
  if (area.row > LastRow()) area.row = ScrollPostArea();
  const auto line = text.substr(0, text.find_first_of(u"\r\n"));
  const auto piece = line.substr(0, std::max<size_t>(CountFittingChars(line, width - area.column), 1));
  DrawText(area.column, area.row, piece, area.attribute);
  area.column += CellsOf(piece);
  text.remove_prefix(piece.size());
}

void Flush() {
  if (!area.visible) return;
  MarkRowsDirty(area.topRow, std::max(area.row, LastRow()));
  FlushScreen();
}

void MoveLinesTo(size_t firstRow) {
  const size_t end = std::min(area.row + (area.column != 0), gGrid.rows);
  const size_t kept = std::min(end - std::min(end, area.topRow), LastRow() + 1 - firstRow);
  std::vector<Cell> lines;
  for (size_t row = end - kept; row < end; ++row)
    lines.insert(lines.end(), ScreenRow(row).begin(), ScreenRow(row).end());
  for (size_t row = area.topRow; row < end; ++row) Blank(ScreenRow(row));
  std::copy(lines.begin(), lines.end(), ScreenRow(firstRow).data());
  area.topRow = firstRow;
  area.row = firstRow + kept - (kept != 0 && area.column != 0);
}

}  // namespace

size_t ScrollPostArea() {
  for (size_t row = area.topRow; row < LastRow(); ++row)
    std::copy_n(ScreenRow(row + 1).begin(), gGrid.columns, ScreenRow(row).begin());
  Blank(ScreenRow(LastRow()));
  return LastRow();
}

void WritePostMessageArea(std::u16string_view text, bool wrap) {
  const size_t width = wrap ? std::min(area.columnLimit, gGrid.columns) : gGrid.columns;
  // A message that ends its own line is already on the line after it.
  const bool endsLine = text.ends_with(u'\n');
  while (!text.empty()) {
    if (text[0] != u'\r' && text[0] != u'\n') {
      WritePiece(text, width);
      continue;
    }
    if (text[0] == u'\n') {
      if (area.row > LastRow()) area.row = ScrollPostArea();
      NewLine();
    }
    area.column = 0;
    text.remove_prefix(1);
  }
  Flush();
  if (wrap && !endsLine) NewLine();
}

void ShowPostMessageArea(size_t firstRow) {
  if (!std::exchange(area.visible, true)) MoveLinesTo(std::min(firstRow, LastRow()));
  Flush();
}

}  // namespace engine
