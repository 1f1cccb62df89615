#include "engine/forms/textui/drawing.h"

#include "engine/core/screen/consoles.h"

namespace engine {
namespace {

size_t NotNegative(int value) { return std::max(value, 0); }

}  // namespace

bool Area::Contains(const Action::Pointer& pointer) const {
  const int64_t x = pointer.column, y = pointer.row;
  return x >= column && x <= LastColumn() && y >= row && y <= LastRow();
}

Area::operator CellRect() const {
  return {NotNegative(column), NotNegative(row), NotNegative(width), NotNegative(height + std::min(row, 0))};
}

std::u16string_view FittingPart(std::u16string_view text, int columns) {
  return text.substr(0, CountFittingChars(text, NotNegative(columns)));
}

std::u16string Ellipsized(std::u16string_view text, int columns) {
  constexpr std::u16string_view kEllipsis = u"...";
  if (TextColumns(text) <= columns) return std::u16string(text);
  return std::u16string(FittingPart(text, columns - TextColumns(kEllipsis))).append(kEllipsis);
}

std::vector<std::u16string> LinesOf(std::u16string_view text) { return WrapText(text, INT32_MAX); }

int WidestLine(std::u16string_view text) {
  int widest = 0;
  for (const std::u16string& line : LinesOf(text)) widest = std::max(widest, TextColumns(line));
  return widest;
}

int WrappedRows(std::u16string_view text, int width) {
  return std::max(static_cast<int>(WrapText(text, NotNegative(width)).size()), 1);
}

void DrawTextIn(const Area& area, std::u16string_view text, Attribute attribute) {
  if (area.height > 1) return DrawWrappedText(area, text, attribute);
  DrawText(area.column, area.row, FittingPart(text.substr(0, text.find_first_of(u"\r\n")), area.width), attribute);
}

void DrawRepeated(int column, int row, int count, char16_t character, Attribute attribute) {
  DrawText(column, row, std::u16string(NotNegative(count), character), attribute);
}

void BlankArea(const Area& area, Attribute attribute) {
  for (int row = area.row; row <= area.LastRow(); ++row) DrawRepeated(area.column, row, area.width, u' ', attribute);
}

void DrawSeparator(const Area& frame, int row) {
  DrawText(frame.column, row, kLeftTee + std::u16string(NotNegative(frame.width - 2), kHorizontalLine) + u'┤',
           kKeepAttribute);
}

void DrawScrollBar(int column, int top, int bottom, int thumbTop, int thumbEnd, Attribute attribute) {
  DrawText(column, top, u"▲", attribute);
  for (int row = top + 1; row < bottom; ++row) {
    DrawRepeated(column, row, 1, row >= thumbTop && row < thumbEnd ? kFullBlock : u'░', attribute);
  }
  DrawText(column, bottom, u"▼", attribute);
}

void MarkAreaDirty(const Area& area) { MarkRowsDirty(NotNegative(area.row), NotNegative(area.LastRow())); }

void ShowCursorAt(int column, int row, Attribute attribute) {
  auto* out = gST->ConOut;
  if (!out) return;
  const OwnConsoleText own;
  out->SetAttribute(out, attribute);
  out->SetCursorPosition(out, column, row);
  out->EnableCursor(out, true);
}

void HideCursor() {
  const OwnConsoleText own;
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
}

CursorKeeper::CursorKeeper() : visible_(gST->ConOut && gST->ConOut->Mode->CursorVisible) {}

CursorKeeper::~CursorKeeper() {
  const OwnConsoleText own;
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, visible_);
}

}  // namespace engine
