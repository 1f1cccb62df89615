/*
 * Stands in for the keyboard, text console and display of a machine. Tests put keys into a queue
 * that both input protocols read, and look at the result in gConsole and gDisplay. Text goes into
 * cells and graphics into pixels; the two are kept apart, though clearing the text also blackens
 * the pixels. The current modes lie in gText and gMode, which the protocols point to, so a change
 * is seen by callers at once. InstallConsoles sets the display up first, then the keyboard and the
 * text console.
 */
#include "tests/host/console.h"

#include <zlib.h>

#include <fstream>

#include "platform/event.h"
#include "platform/text.h"
#include "platform/uefi/graphics.h"
#include "tests/host/glyphs.h"
#include "tests/host/internal.h"

namespace host {
namespace {

// Allocated and not freed, so that the queue can still be used while static objects are destroyed
// at exit.
auto& gKeys = *new std::deque<EFI_KEY_DATA>;

// One body for both input protocols, as they share the queue: a reset through either drops the
// waiting keys.
template <typename Protocol>
EFI_STATUS ResetKeyboard(Protocol*, bool) {
  gKeys.clear();
  return EFI_SUCCESS;
}

EFI_STATUS ReadKeyEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key) {
  // Spent on an empty queue as well, so a loop that polls for a key uses up time too.
  Spend(kPollTicks);
  if (gKeys.empty()) return EFI_NOT_READY;
  *key = gKeys.front();
  gKeys.pop_front();
  return EFI_SUCCESS;
}

// Takes the key from the same queue and drops its shift state. A key read here is gone for the
// extended protocol.
EFI_STATUS ReadKey(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY* key) {
  EFI_KEY_DATA data{};
  RETURN_IF_ERROR(ReadKeyEx(nullptr, &data));
  *key = data.Key;
  return EFI_SUCCESS;
}

EFI_STATUS SetToggles(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, const uint8_t*) { return EFI_SUCCESS; }

void InstallKeyboard() {
  // Both protocols hand out this event. It is signalled when someone waits on it while keys are in
  // the queue, so PressKey need not signal anything.
  static const Event waiting = Event::OnWait([] {
    // Signalling an event that exists does not fail.
    if (!gKeys.empty()) (void)waiting.Signal();
  });
  static EFI_SIMPLE_TEXT_INPUT_PROTOCOL plain{Exported<ResetKeyboard<decltype(plain)>>, Exported<ReadKey>,
                                              waiting.Get()};
  static EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL extended{Exported<ResetKeyboard<decltype(extended)>>, Exported<ReadKeyEx>,
                                                    waiting.Get(), Exported<SetToggles>};
  gST->ConIn = &plain;
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(plain, &gST->ConsoleInHandle);
  (void)InstallProtocol(extended, &gST->ConsoleInHandle);
}

using TextOutput = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;
constexpr Display::Mode kTextModes[] = {{80, 25}, {100, 31}};
EFI_SIMPLE_TEXT_OUTPUT_MODE gText{.MaxMode = std::size(kTextModes), .Attribute = 7};

EFI_STATUS QueryTextMode(TextOutput*, size_t mode, size_t* columns, size_t* rows) {
  if (mode >= std::size(kTextModes)) return EFI_UNSUPPORTED;
  *columns = kTextModes[mode].width;
  *rows = kTextModes[mode].height;
  return EFI_SUCCESS;
}

EFI_STATUS ClearText(TextOutput*) {
  const auto [columns, rows] = kTextModes[gText.Mode];
  // The cells take the current attribute, so a caller that wants another background sets it before
  // clearing.
  gConsole.rows.assign(rows, std::vector<TextConsole::Cell>(columns, {u' ', static_cast<uint8_t>(gText.Attribute)}));
  gText.CursorColumn = gText.CursorRow = 0;
  std::fill(gDisplay.pixels.begin(), gDisplay.pixels.end(), 0);
  return EFI_SUCCESS;
}

EFI_STATUS SetTextMode(TextOutput* console, size_t mode) {
  if (mode >= std::size(kTextModes)) return EFI_UNSUPPORTED;
  // The mode is stored first, because ClearText takes the new number of columns and rows from it.
  gText.Mode = static_cast<int32_t>(mode);
  return ClearText(console);
}

EFI_STATUS ResetText(TextOutput* console, bool) {
  // Set before the mode, as the cells are filled with the attribute during the change.
  gText.Attribute = 7;
  return SetTextMode(console, 0);
}

void LineFeed() {
  // Above the last row the cursor just moves down. On the last of 31 rows it goes from 30 to 31
  // and back to 30, and the text scrolls up by one.
  if (++gText.CursorRow < std::ssize(gConsole.rows)) return;
  --gText.CursorRow;
  // The new row is added before the top one goes, and takes its width from a row that exists.
  gConsole.rows.emplace_back(gConsole.rows[0].size());
  gConsole.rows.erase(gConsole.rows.begin());
}

void PutCell(char16_t character) {
  auto& row = gConsole.rows[gText.CursorRow];
  row[gText.CursorColumn] = {character, static_cast<uint8_t>(gText.Attribute)};
  // Wraps as soon as the last column is filled: in 100 columns, a character in column 99 puts the
  // cursor at column 0 of the next row. Filling the last cell of the screen therefore scrolls it.
  if (++gText.CursorColumn < std::ssize(row)) return;
  gText.CursorColumn = 0;
  LineFeed();
}

EFI_STATUS OutputString(TextOutput*, const char16_t* text) {
  for (const char16_t character : ViewOf(text)) {
    // Counts carriage returns and line feeds too, but not the filler cell of a wide glyph.
    ++gConsole.charactersSent;
    if (character == u'\r') {
      gText.CursorColumn = 0;
    } else if (character == u'\n') {
      LineFeed();
    } else {
      PutCell(character);
      // A wide glyph covers two cells. The second holds 0, which Row leaves out when it reads the
      // text back.
      if (IsWideGlyph(character)) PutCell(0);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetAttribute(TextOutput*, size_t attribute) {
  gText.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS SetCursorPosition(TextOutput*, size_t column, size_t row) {
  // The row is checked before its width is read. On failure the cursor stays where it was.
  if (row >= gConsole.rows.size() || column >= gConsole.rows[row].size()) return EFI_UNSUPPORTED;
  gText.CursorColumn = static_cast<int32_t>(column);
  gText.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

EFI_STATUS EnableCursor(TextOutput*, bool visible) {
  gText.CursorVisible = visible;
  return EFI_SUCCESS;
}

void InstallTextConsole() {
  static TextOutput console{Exported<ResetText>,
                            Exported<OutputString>,
                            nullptr,
                            Exported<QueryTextMode>,
                            Exported<SetTextMode>,
                            Exported<SetAttribute>,
                            Exported<ClearText>,
                            Exported<SetCursorPosition>,
                            Exported<EnableCursor>,
                            &gText};
  gST->ConOut = &console;
  // Gives the console its rows before anyone can print, as LineFeed and PutCell need them to
  // exist. The mode has 100 columns and 31 rows.
  SetTextMode(&console, 1);
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(console, &gST->ConsoleOutHandle);
}

using Graphics = EFI_GRAPHICS_OUTPUT_PROTOCOL;
EFI_GRAPHICS_OUTPUT_MODE_INFORMATION gModeInfo;
// Info points to the one record that SetMode overwrites, so a caller who keeps the pointer sees
// the new mode.
EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE gMode{.Info = &gModeInfo, .SizeOfInfo = sizeof gModeInfo};

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION InfoOf(Display::Mode mode) {
  // The last value is the length of a scan line in pixels. It equals the width, so rows have no
  // padding.
  return {0, mode.width, mode.height, PixelBlueGreenRedReserved8BitPerColor, {}, mode.width};
}

EFI_STATUS QueryMode(Graphics*, uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  return mode < gDisplay.modes.size() ? DeliverCopy(BytesOf(InfoOf(gDisplay.modes[mode])), info, size)
                                      : EFI_INVALID_PARAMETER;
}

EFI_STATUS SetMode(Graphics*, uint32_t mode) {
  if (mode >= gDisplay.modes.size()) return EFI_UNSUPPORTED;
  gMode.Mode = mode;
  gModeInfo = InfoOf(gDisplay.current = gDisplay.modes[mode]);
  // The pixels are laid out anew for the size of the mode and start black; nothing of the old
  // picture is kept.
  gDisplay.pixels.assign(size_t{gDisplay.current.width} * gDisplay.current.height, 0);
  return EFI_SUCCESS;
}

// Without the sanitizers' look at every pixel; the two ends of each row of the caller's buffer are still checked.
[[clang::no_sanitize("address", "undefined")]] void CopyRow(uint32_t* to, const uint32_t* from, size_t step,
                                                            size_t count) {
  // Clears the reserved byte, so that pixels compare by colour alone: FF123456 is stored as
  // 123456.
  constexpr uint32_t kColour = 0xFFFFFF;
  if (step == 0) {
    std::fill_n(to, count, from[0] & kColour);
  } else {
    for (size_t i = 0; i < count; ++i) to[i] = from[i] & kColour;
  }
}

EFI_STATUS Blt(Graphics*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
               size_t fromX, size_t fromY, size_t toX, size_t toY, size_t width, size_t height, size_t delta) {
  const bool reads = operation == EfiBltVideoToBltBuffer;
  // x and y are the corner on the screen, whichever way the copy goes. A delta is given in bytes
  // and turned into pixels here; zero means that the buffer's rows are as wide as the rectangle.
  const size_t x = reads ? fromX : toX, y = reads ? fromY : toY, stride = delta != 0 ? delta / sizeof *buffer : width;
  const auto [columns, rows] = gDisplay.current;
  if (operation == EfiBltVideoToVideo || width == 0 || height == 0) return EFI_INVALID_PARAMETER;
  // Subtracting, once x and y are known to be inside, cannot wrap as x + width could. With 1024
  // columns and x at 1000, a width of 24 still fits.
  if (x >= columns || y >= rows || width > columns - x || height > rows - y) return EFI_INVALID_PARAMETER;
  for (size_t row = 0; row < height; ++row) {
    uint32_t* video = &gDisplay.pixels[(y + row) * columns + x];
    if (reads) {
      std::memcpy(&buffer[(toY + row) * stride + toX], video, width * sizeof *video);
      continue;
    }
    // For a fill the step is 0, which makes the source the buffer's first pixel for each row and
    // position.
    const size_t step = operation == EfiBltVideoFill ? 0 : 1;
    const auto* source = buffer + step * ((fromY + row) * stride + fromX);
    // Reads the first and last pixel of the row where the sanitizers still look, because CopyRow
    // runs without them. Volatile keeps the read from being dropped.
    [[maybe_unused]] const volatile uint8_t ends = source[0].Blue + source[step * (width - 1)].Reserved;
    CopyRow(video, reinterpret_cast<const uint32_t*>(source), step, width);
    // Reading from the screen left the loop body earlier, so this counts written pixels alone.
    gDisplay.pixelsFlushed += width;
  }
  return EFI_SUCCESS;
}

void AppendChunk(ByteWriter& png, std::string_view type, Bytes data) {
  const std::vector<uint8_t> chunk = ByteWriter().Append(BytesIn(type)).Append(data).Take();
  // The checksum covers the type and the data, while the length in front counts just the data.
  png.U32Be(data.size()).Append(chunk).U32Be(crc32(0, chunk.data(), chunk.size()));
}

}  // namespace

void PressKey(KeyChord key) {
  gKeys.push_back({{key.scanCode, key.character}, {EFI_SHIFT_STATE_VALID | key.shiftState, EFI_TOGGLE_STATE_VALID}});
}

size_t KeysWaiting() { return gKeys.size(); }

std::u16string TextConsole::Row(size_t row) const {
  std::u16string text;
  for (const Cell& cell : rows.at(row)) {
    if (cell.character != 0) text += cell.character;
  }
  // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
  return text.erase(text.find_last_not_of(u' ') + 1);
}

// Looks at one row at a time, so text that wrapped onto the next row is not found.
bool TextConsole::Shows(std::u16string_view text) const {
  for (size_t row = 0; row < rows.size(); ++row) {
    if (Row(row).find(text) != text.npos) return true;
  }
  return false;
}

// Right and bottom lie outside the area: from 10 to 12 gives two columns.
std::vector<uint32_t> Display::Area(size_t left, size_t top, size_t right, size_t bottom) const {
  std::vector<uint32_t> area;
  for (size_t y = top; y < bottom; ++y) {
    for (size_t x = left; x < right; ++x) area.push_back(At(x, y));
  }
  return area;
}

// Switches to the last mode offered, so the list must have at least one, and the preferred one
// belongs at its end.
void Display::SetModes(std::vector<Mode> offered) {
  modes = std::move(offered);
  gMode.MaxMode = modes.size();
  SetMode(nullptr, gMode.MaxMode - 1);
}

// Each row is one stored block, as only zlib's inflating side is built.
void Display::SavePng(const std::string& name) const {
  ByteWriter stream, png;
  stream.U16Be(0x7801);
  uLong checksum = adler32(0, nullptr, 0);
  for (size_t y = 0; y < current.height; ++y) {
    // One filter byte, left at 0 for no filter, and then three bytes for a pixel. A width of 1024
    // gives 3073 bytes.
    std::vector<uint8_t> row(1 + 3 * current.width);
    // Takes red, green and blue in turn: i % 3 of 0, 1 and 2 shifts by 16, 8 and 0 bits.
    for (size_t i = 0; i + 1 < row.size(); ++i) row[i + 1] = At(i / 3, y) >> (16 - i % 3 * 8);
    // A stored block has a flag that marks the last one, then its length and the complement of it
    // in 16 bits. The row must fit into 65535 bytes, which holds up to a width of 21844.
    stream.U8(y + 1 == current.height).U16(row.size()).U16(~row.size()).Append(row);
    // Runs over the rows as they are before packing, without the headers of the blocks, and is
    // appended after the last one.
    checksum = adler32(checksum, row.data(), row.size());
  }
  png.U64(0x0A1A0A0D474E5089);
  AppendChunk(png, "IHDR", ByteWriter().U32Be(current.width).U32Be(current.height).U8(8).U8(2).Zeros(3).View());
  AppendChunk(png, "IDAT", stream.U32Be(checksum).View());
  AppendChunk(png, "IEND", {});
  std::filesystem::create_directories(BUILD_FOLDER "/screens");
  std::ofstream(BUILD_FOLDER "/screens/" + name + ".png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.View().data()), static_cast<std::streamsize>(png.Size()));
}

void InstallConsoles() {
  static Graphics graphics{Exported<QueryMode>, Exported<SetMode>, Exported<Blt>, &gMode};
  // The last entry becomes current, so the display starts with 1024 by 768 pixels.
  gDisplay.SetModes({{640, 480}, {800, 600}, {1024, 768}});
  InstallKeyboard();
  InstallTextConsole();
  // The graphics protocol is installed twice, on a display device of its own and on the console's
  // output handle, so that it is found either way.
  EFI_HANDLE display = AddDevice(PciPath(1));
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(graphics, &display);
  (void)InstallProtocol(graphics, &gST->ConsoleOutHandle);
}

}  // namespace host
