// The popup that asks for one line of text.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/hii.h"

namespace frontend {

/// The text entered; nothing when the user cancelled.
std::optional<std::u16string> AskForText(std::u16string_view title, std::u16string_view prompt, size_t mostCharacters,
                                         std::u16string_view text = {});

/// The same for other drivers. `text` has room for `mostCharacters` and a terminator, and stays as it is on Cancel.
/// Without a handle the popup has its own title and prompt. `EFI_NOT_READY` outside the graphical setup.
[[nodiscard]] EFI_STATUS ShowEditBoxPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt,
                                          char16_t* text, size_t mostCharacters);

}  // namespace frontend
