// The text-mode boxes behind the POST manager's services. Any result that a caller does not want may be null.
#pragma once

#include "platform/contracts/post_boxes.h"

namespace engine {

[[nodiscard]] EFI_STATUS DisplayMessageBox(const char16_t* title, const char16_t* text, MessageBoxType type,
                                           uint8_t* selection);

/// A hot key ends the box with `key` set and `selection` untouched. A plain box without hot keys ends at any key.
[[nodiscard]] EFI_STATUS DisplayMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* footer,
                                             uint32_t style, MessageBoxType type, const EFI_STRING_ID* buttons,
                                             size_t buttonCount, const POST_HOT_KEY* hotKeys, size_t hotKeyCount,
                                             uint8_t* selection, POST_HOT_KEY* key);

/// Opening gives the `box` that updating and closing take. An update reports a key that was pressed.
[[nodiscard]] EFI_STATUS DisplayProgressBox(uint8_t command, const char16_t* title, const char16_t* text,
                                            const char16_t* footer, size_t percentage, void** box, POST_HOT_KEY* key);

/// Returns at once. The box ends when `timer` fires, which the caller may hasten by signalling it.
[[nodiscard]] EFI_STATUS DisplayInfoBox(const char16_t* title, const char16_t* text, size_t seconds, EFI_EVENT* timer);

/// `EFI_ABORTED`, with the texts unchanged, for Escape.
[[nodiscard]] EFI_STATUS DisplayTextBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, TEXT_BOX_ITEM* items, size_t count,
                                        TextBoxFilter filter);

/// An item with a callback runs it and the menu stays; any other ends the menu. `EFI_ABORTED` for Escape.
[[nodiscard]] EFI_STATUS DisplayPopupMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                                          POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);

}  // namespace engine
