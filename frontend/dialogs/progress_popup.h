// The popup that shows how far some long work has come. Each call paints it once and returns.
#pragma once

#include <optional>
#include <string_view>

#include "platform/uefi/console.h"

namespace frontend {

/// The pointer is hidden until the popup is closed.
void OpenProgressPopup(std::u16string_view title, std::u16string_view message, size_t percent = 0);
/// Also shows the percentage, which stops at 99. Opens the popup if need be. A title or message that is not given
/// stays as it was. Gives the key pressed meanwhile, so that the caller can stop its work.
std::optional<EFI_KEY_DATA> UpdateProgressPopup(std::optional<std::u16string_view> title,
                                                std::optional<std::u16string_view> message, size_t percent);
void CloseProgressPopup();

}  // namespace frontend
