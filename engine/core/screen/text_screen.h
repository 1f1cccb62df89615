// The character grid. Drawing changes an off-screen copy; a flush sends the console what differs from what it shows.
#pragma once

#include <array>
#include <string_view>

#include "platform/memory.h"
#include "platform/uefi/console.h"

namespace engine {

inline constexpr uint8_t kPlainAttribute = EFI_TEXT_ATTR(EFI_LIGHTGRAY, EFI_BLACK);
/// As an attribute to draw in: the cells keep theirs.
inline constexpr uint8_t kKeepAttribute = 0;

struct GridSize {
  size_t columns, rows;

  constexpr bool operator==(const GridSize&) const = default;
};

inline constexpr GridSize kFullGrid{100, 31};
inline constexpr GridSize kSmallGrid{80, 24};
inline GridSize gGrid = kFullGrid;

struct Cell {
  char16_t character = u' ';
  uint8_t attribute = kPlainAttribute;

  constexpr bool operator==(const Cell&) const = default;
};

/// A wide character lies in the first of its two cells.
using TEXT_SCREEN = std::array<Cell, kFullGrid.columns * kFullGrid.rows>;

[[nodiscard]] EFI_STATUS AllocateTextScreens();
/// Empty for a row outside the grid.
std::span<Cell> ScreenRow(size_t row);

void ResetTextScreen();
/// Blanks the grid and the console.
void ClearTextScreen();
PoolPtr<TEXT_SCREEN> SaveTextScreen();
void RestoreTextScreen(PoolPtr<TEXT_SCREEN> snapshot);
/// Gives back what `before` held wherever the grid still shows what `drawn` held and marks those rows, for the next
/// flush to show: what was drawn over a box since, and what lies outside it, stays.
void RestoreUnchangedCells(const TEXT_SCREEN& before, const TEXT_SCREEN& drawn);
/// Keeps the start of each row when the grid becomes narrower.
void RepackTextScreen(GridSize smaller);

void MarkRowsDirty(size_t first = 0, size_t last = SIZE_MAX);
void FlushScreen();

/// The size of the console's current mode, if it tells.
std::optional<GridSize> ConsoleSize();
/// Resets the console and selects the grid's mode; without such a mode the grid becomes 80 by 24.
[[nodiscard]] EFI_STATUS RestoreTextMode();
/// Resets and clears the console, which stays in the grid's mode.
void ResetConsole();
void ClearConsole(uint8_t attribute = kPlainAttribute);

enum class Alignment { Center = 0, Left = 1, Right = 2 };

struct CellRect {
  size_t column, row, width, height;
};

/// A text longer than its row runs on into the next.
void DrawText(size_t column, size_t row, std::u16string_view text, uint8_t attribute);
void DrawWrappedText(const CellRect& area, std::u16string_view text, uint8_t attribute);
void DrawAlignedText(size_t left, size_t right, size_t row, Alignment alignment, std::u16string_view text,
                     uint8_t attribute);
/// Never reaches the last row or column.
void FillBox(const CellRect& box, uint8_t attribute);
void DrawFrame(const CellRect& box);
void DrawBox(const CellRect& box, uint8_t attribute, bool framed, bool shadowed);

}  // namespace engine
