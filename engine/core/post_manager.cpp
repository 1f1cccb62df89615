#include "engine/core/post_manager.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/post_boxes.h"
#include "engine/core/screen/boot_graphics_table.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/post_messages.h"
#include "engine/core/screen/post_screen.h"
#include "engine/core/screen/progress_bar.h"
#include "engine/core/screen/text_screen.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace engine {
namespace {

using Override = POST_MANAGER_OVERRIDE_PROTOCOL;

[[nodiscard]] EFI_STATUS Print(const char16_t* text, bool wrap) {
  if (!gBoot.postMessagesAllowed) return EFI_UNSUPPORTED;
  if (!gST->ConOut) return EFI_NOT_READY;
  WritePostMessageArea(ViewOf(text), wrap);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS PrintPostMessage(const char16_t* text) { return Print(text, true); }

[[nodiscard]] EFI_STATUS PrintPostMessageEx(const char16_t* text, size_t mode) {
  return mode == POST_MANAGER_PROTOCOL::kUnwrapped ? Print(text, false) : EFI_UNSUPPORTED;
}

[[nodiscard]] EFI_STATUS PrintQuietBootMessage(const char16_t* text, intptr_t x, intptr_t y, Placement placement,
                                               BltPixel foreground, BltPixel background) {
  if (!gST->ConOut) return EFI_NOT_READY;
  if (!gGraphics.output || gGraphics.quietBoot == QuietBoot::Off) return EFI_UNSUPPORTED;
  if (ViewOf(text).empty()) return EFI_SUCCESS;
  BltImage line;
  RETURN_IF_ERROR(RenderStringToImage(text, foreground, background, line));
  line.height = std::min(line.height, EFI_GLYPH_HEIGHT);
  DrawBltBuffer(line, placement, x, y);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS SwitchToPostScreen() {
  if (!gBoot.postMessagesAllowed || gGraphics.quietBoot == QuietBoot::Off || !gGraphics.output) return EFI_UNSUPPORTED;
  DismissLogo();
  SetupPostScreen();
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS SetPostCursorPosition(size_t column, size_t row) {
  if (column >= gGrid.columns || row >= gGrid.rows) return EFI_UNSUPPORTED;
  gPostArea.column = column;
  gPostArea.row = row;
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS GetPostCursorPosition(size_t* column, size_t* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  *column = std::min(gPostArea.column, gGrid.columns - 1);
  *row = std::min(gPostArea.row, gGrid.rows - 1);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS SetPostScreenMode(uint8_t attribute) {
  gPostArea.attribute = attribute;
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS GetPostScreenMode(uint8_t* attribute) {
  if (!attribute) return EFI_INVALID_PARAMETER;
  *attribute = gPostArea.attribute;
  return EFI_SUCCESS;
}

uint32_t GetBootFlowState() { return static_cast<uint32_t>(gBoot.state); }

[[nodiscard]] EFI_STATUS InitProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  const Override* maker = ConnectPostOverride();
  return maker ? maker->InitProgressBar(x, y, width, height, steps) : InitPostProgressBar(x, y, width, height, steps);
}

[[nodiscard]] EFI_STATUS UpdateProgressBar() {
  const Override* maker = ConnectPostOverride();
  return maker ? maker->UpdateProgressBar() : UpdatePostProgressBar();
}

/// The text screen's logo lies outside the grid's buffers, so its pixels are kept too.
[[nodiscard]] EFI_STATUS MessageBoxOverPostScreen(const char16_t* title, const char16_t* text, MessageBoxType type,
                                                  uint8_t* answer) {
  if (gBoot.state != BootFlowState::TextScreen) return DisplayMessageBox(title, text, type, answer);
  const auto [width, height] = GetScreenResolution();
  BltImage pixels;
  // A screen that cannot be read is not drawn back: the text screen still is.
  (void)ReadScreen({0, 0, static_cast<intptr_t>(width), static_cast<intptr_t>(height)}, pixels);
  auto cells = SaveTextScreen();
  const EFI_STATUS status = DisplayMessageBox(title, text, type, answer);
  RestoreTextScreen(std::move(cells));
  if (!pixels.pixels.empty()) DrawBltBuffer(pixels, Placement::Absolute, 0, 0);
  return status;
}

/// A box service. The board maker's override comes before the built-in box.
template <auto Member, auto BuiltIn, typename... Args>
[[nodiscard]] EFI_STATUS EFIAPI Box(Args... args) {
  if (!gST->ConOut) return EFI_NOT_READY;
  const Override* maker = ConnectPostOverride();
  return maker ? (maker->*Member)(args...) : BuiltIn(args...);
}

[[nodiscard]] EFI_STATUS ShowPostPopupMenu(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID help,
                                           POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  if (gBoot.state < BootFlowState::Running) return EFI_NOT_READY;
  return Box<&Override::PopupMenu, DisplayPopupMenu>(handle, title, help, items, count, selection);
}

}  // namespace

constinit POST_MANAGER_PROTOCOL gPostManager = {
    .RunBootFlow = Exported<RunBootFlow>,
    .PrintPostMessage = Exported<PrintPostMessage>,
    .PrintPostMessageEx = Exported<PrintPostMessageEx>,
    .PrintQuietBootMessage = Exported<PrintQuietBootMessage>,
    .ShowPostMessageBox = Box<&Override::MessageBox, MessageBoxOverPostScreen>,
    .SwitchToPostScreen = Exported<SwitchToPostScreen>,
    .SetPostCursorPosition = Exported<SetPostCursorPosition>,
    .GetPostCursorPosition = Exported<GetPostCursorPosition>,
    .InitPostProgressBar = Exported<InitProgressBar>,
    .UpdatePostProgressBar = Exported<UpdateProgressBar>,
    .GetBootFlowState = Exported<GetBootFlowState>,
    .ShowPostInfoBox = Box<&Override::InfoBox, DisplayInfoBox>,
    .SetPostScreenMode = Exported<SetPostScreenMode>,
    .ShowPostPopupMenu = Exported<ShowPostPopupMenu>,
    .ShowPostMessageBoxEx = Box<&Override::MessageBoxEx, DisplayMessageBoxEx>,
    .ShowPostProgressBox = Box<&Override::ProgressBox, DisplayProgressBox>,
    .GetPostScreenMode = Exported<GetPostScreenMode>,
    .ShowPostTextBox = Box<&Override::TextBox, DisplayTextBox>,
};

void Inform(const std::u16string& title, const std::u16string& text) {
  uint8_t answer = 0;
  gPostManager.ShowPostMessageBox(title.c_str(), text.c_str(), MessageBoxType::Ok, &answer);
}

bool Confirm(const GUI_MSGBOX_REQUEST* question) {
  if (!question) return true;
  const auto fetch = [question](EFI_STRING_ID id) {
    return GetHiiString(reinterpret_cast<EFI_HII_HANDLE>(question->strings), id).value_or(u"");
  };
  uint8_t answer = UINT8_MAX;
  const EFI_STATUS status = gPostManager.ShowPostMessageBox(
      fetch(question->title).c_str(), fetch(question->text).c_str(), MessageBoxType::YesNo, &answer);
  return !EFI_ERROR(status) && answer == kAnswerYes;
}

}  // namespace engine
