#include "engine/core/screen/text_screen.h"

#include "engine/core/screen/consoles.h"
#include "engine/core/screen/text_metrics.h"

namespace engine {
namespace {

/// An unchanged stretch of more cells than this is worth a cursor move.
constexpr size_t kWorthSkipping = 10;
/// Equals nothing that can be drawn.
constexpr Cell kUnknownCell{0, 0};

struct Screens {
  TEXT_SCREEN active;
  TEXT_SCREEN shadow;  ///< What the console shows.
  std::array<bool, kFullGrid.rows> dirty;
};

PoolPtr<Screens> gScreens;

std::span<Cell> RowOf(TEXT_SCREEN& screen, size_t row) {
  return std::span(screen).subspan(row * gGrid.columns, gGrid.columns);
}

/// Sends cells to the console, with no more cursor and attribute commands than are needed.
class ConsoleWriter {
 public:
  void Send(size_t column, size_t row, std::span<const Cell> run) {
    const OwnConsoleText own;
    auto* console = gST->ConOut;
    if (!attribute_) console->EnableCursor(console, false);
    if (attribute_ != run[0].attribute) console->SetAttribute(console, attribute_.emplace(run[0].attribute));
    const size_t start = row * gGrid.columns + column;
    if (cursor_ != start || column == 0) console->SetCursorPosition(console, column, row);

    std::u16string text;
    size_t cells = 0;
    for (; cells < run.size(); cells += IsWideChar(text.back()) ? 2 : 1) text += run[cells].character;
    console->OutputString(console, text.c_str());
    cursor_ = start + cells;
  }

 private:
  std::optional<uint8_t> attribute_;
  std::optional<size_t> cursor_;
};

/// The part of the run from `begin` to `end` that has to be sent.
std::pair<size_t, size_t> Trim(std::span<const Cell> wanted, std::span<const Cell> shown, size_t begin, size_t end) {
  if (end - begin <= kWorthSkipping) return {begin, end};
  size_t first = begin, last = end;
  while (first < end && wanted[first] == shown[first]) ++first;
  if (first == end) return {end, end};
  while (wanted[last - 1] == shown[last - 1]) --last;
  if (first > begin && IsWideChar(wanted[first - 1].character)) --first;
  if (IsWideChar(wanted[last - 1].character) || IsWideChar(shown[last - 1].character)) last = std::min(last + 1, end);
  return {first - begin > kWorthSkipping ? first : begin, end - last > kWorthSkipping ? last : end};
}

void FlushRow(size_t row, ConsoleWriter& writer) {
  // Writing the bottom-right cell would scroll the console.
  const auto wanted = RowOf(gScreens->active, row).first(gGrid.columns - (row == gGrid.rows - 1));
  const auto shown = RowOf(gScreens->shadow, row);
  if (std::equal(wanted.begin(), wanted.end(), shown.begin())) return;
  for (size_t begin = 0, end = 0; begin < wanted.size(); begin = end) {
    while (end < wanted.size() && wanted[end].attribute == wanted[begin].attribute) {
      end = std::min(wanted.size(), end + (IsWideChar(wanted[end].character) ? 2 : 1));
    }
    if (const auto [first, last] = Trim(wanted, shown, begin, end); first < last)
      writer.Send(first, row, wanted.subspan(first, last - first));
  }
  std::copy(wanted.begin(), wanted.end(), shown.begin());
}

bool SelectGridMode() {
  auto* console = gST->ConOut;
  if (ConsoleSize() == gGrid) return true;
  for (int32_t mode = 0; mode < console->Mode->MaxMode; ++mode) {
    GridSize size{};
    if (!EFI_ERROR(console->QueryMode(console, mode, &size.columns, &size.rows)) && size == gGrid)
      return !EFI_ERROR(console->SetMode(console, mode));
  }
  return false;
}

}  // namespace

EFI_STATUS AllocateTextScreens() {
  gScreens.reset(static_cast<Screens*>(AllocateZeroPool(sizeof(Screens))));
  if (!gScreens) return EFI_OUT_OF_RESOURCES;
  ResetTextScreen();
  return EFI_SUCCESS;
}

std::span<Cell> ScreenRow(size_t row) { return row < gGrid.rows ? RowOf(gScreens->active, row) : std::span<Cell>(); }

void ResetTextScreen() { gScreens->active.fill({}); }

void ClearTextScreen() {
  ResetTextScreen();
  if (gST->ConOut) ResetConsole();
  MarkRowsDirty();
}

PoolPtr<TEXT_SCREEN> SaveTextScreen() {
  return PoolPtr<TEXT_SCREEN>(static_cast<TEXT_SCREEN*>(AllocateCopyPool(BytesOf(gScreens->active))));
}

void RestoreTextScreen(PoolPtr<TEXT_SCREEN> snapshot) {
  if (!snapshot) return;
  gScreens->active = *snapshot;
  gScreens->shadow.fill(kUnknownCell);
  MarkRowsDirty();
  FlushScreen();
}

void RestoreUnchangedCells(const TEXT_SCREEN& before, const TEXT_SCREEN& drawn) {
  TEXT_SCREEN& cells = gScreens->active;
  for (size_t row = 0; row < gGrid.rows; ++row) {
    for (size_t at = row * gGrid.columns; at < (row + 1) * gGrid.columns; ++at) {
      if (before[at] == drawn[at] || cells[at] != drawn[at]) continue;
      cells[at] = before[at];
      gScreens->dirty[row] = true;
    }
  }
}

void RepackTextScreen(GridSize smaller) {
  TEXT_SCREEN& cells = gScreens->active;
  for (size_t row = 1; row < gGrid.rows; ++row)
    std::copy_n(&cells[row * gGrid.columns], smaller.columns, &cells[row * smaller.columns]);
  std::fill(cells.begin() + gGrid.rows * smaller.columns, cells.end(), Cell{});
  gGrid = smaller;
}

void MarkRowsDirty(size_t first, size_t last) {
  for (size_t row = first; row <= last && row < gGrid.rows; ++row) gScreens->dirty[row] = true;
}

void FlushScreen() {
  if (!gST->ConOut) return;
  ConsoleWriter writer;
  for (size_t row = 0; row < gGrid.rows; ++row) {
    if (std::exchange(gScreens->dirty[row], false)) FlushRow(row, writer);
  }
}

std::optional<GridSize> ConsoleSize() {
  auto* console = gST->ConOut;
  GridSize size{};
  const bool known = console && !EFI_ERROR(console->QueryMode(console, console->Mode->Mode, &size.columns, &size.rows));
  return known && size.columns != 0 && size.rows != 0 ? std::optional(size) : std::nullopt;
}

EFI_STATUS RestoreTextMode() {
  auto* console = gST->ConOut;
  if (!console) return EFI_NOT_READY;
  console->Reset(console, false);
  gScreens->shadow.fill({});
  if (SelectGridMode()) return EFI_SUCCESS;
  if (gGrid.columns > kSmallGrid.columns) RepackTextScreen(kSmallGrid);
  gGrid = kSmallGrid;
  return console->SetMode(console, 0);
}

void ResetConsole() {
  const OwnConsoleText own;
  gST->ConOut->Reset(gST->ConOut, false);
  SelectGridMode();  // The reset may have gone back to mode 0.
  ClearConsole();
}

void ClearConsole(uint8_t attribute) {
  auto* console = gST->ConOut;
  if (!console) return;
  const OwnConsoleText own;
  console->SetAttribute(console, attribute);
  console->ClearScreen(console);
  gScreens->shadow.fill({});
}

void DrawText(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  if (row >= gGrid.rows || column >= gScreens->active.size()) return;
  std::optional<uint8_t> current = attribute == kKeepAttribute ? std::nullopt : std::optional(attribute);
  for (size_t at = row * gGrid.columns + column; !text.empty();) {
    if (const auto escape = ParseAnsiEscape(text)) {
      current = escape->Applied(attribute);
      text.remove_prefix(escape->length);
      continue;
    }
    const size_t end = at + CellsOf(text[0]);
    if (end > gScreens->active.size()) return;
    if (at < end) gScreens->active[at].character = text[0];
    for (; at < end; ++at) gScreens->active[at].attribute = current.value_or(gScreens->active[at].attribute);
    text.remove_prefix(1);
  }
}

void DrawWrappedText(const CellRect& area, std::u16string_view text, uint8_t attribute) {
  const auto lines = WrapText(text, area.width);
  for (size_t i = 0; i < std::min(lines.size(), area.height); ++i)
    DrawText(area.column, area.row + i, lines[i], attribute);
}

void DrawAlignedText(size_t left, size_t right, size_t row, Alignment alignment, std::u16string_view text,
                     uint8_t attribute) {
  const size_t span = right - std::min(left, right);
  if (alignment == Alignment::Center) text = text.substr(0, CountFittingChars(text, span));
  const size_t spare = span - std::min(span, CellsOf(text));
  DrawText(left + (alignment == Alignment::Center  ? spare / 2
                   : alignment == Alignment::Right ? spare
                                                   : 0),
           row, text, attribute);
}

void FillBox(const CellRect& box, uint8_t attribute) {
  if (box.column >= gGrid.columns - 1) return;
  const size_t width = std::min(box.width, gGrid.columns - 1 - box.column);
  for (size_t row = box.row; row - box.row < box.height && row < gGrid.rows - 1; ++row) {
    const auto cells = ScreenRow(row);
    if (box.column > 0 && IsWideChar(RowOf(gScreens->shadow, row)[box.column - 1].character))
      cells[box.column - 1].character = u' ';
    std::fill_n(&cells[box.column], width, Cell{u' ', attribute});
  }
}

void DrawFrame(const CellRect& box) {
  if (box.width < 2 || box.height == 0) return;
  const std::u16string line(box.width - 2, u'─');
  const size_t bottom = box.row + box.height - 1;
  DrawText(box.column, box.row, u"┌" + line + u"┐", kKeepAttribute);
  for (size_t row = box.row + 1; row < bottom; ++row) {
    for (const size_t column : {box.column, box.column + box.width - 1}) DrawText(column, row, u"│", kKeepAttribute);
  }
  DrawText(box.column, bottom, u"└" + line + u"┘", kKeepAttribute);
}

void DrawBox(const CellRect& box, uint8_t attribute, bool framed, bool shadowed) {
  if (shadowed) FillBox({box.column + 2, box.row + 1, box.width, box.height}, EFI_BLACK);
  FillBox(box, attribute);
  if (framed) DrawFrame(box);
}

}  // namespace engine
