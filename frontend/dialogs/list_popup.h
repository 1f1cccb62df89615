// The popup that asks for one entry of a list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/contracts/post_boxes.h"

namespace frontend {

/// The position of the entry chosen; nothing when the popup was closed in another way. An empty list gives an error
/// box.
std::optional<size_t> RunListPopup(std::u16string_view title, std::u16string_view help,
                                   std::vector<std::u16string> entries);

/// Stands in for the POST manager's popup menu.
[[nodiscard]] EFI_STATUS ShowListPopupMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                                           POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);

}  // namespace frontend
