// The popup that shows how far some long work has come. Each call paints it once and returns.
#pragma once

#include <optional>
#include <string_view>

#include "platform/uefi/console.h"

namespace frontend {

/// Whether the work can be called off by the pointer too: a Cancel button then does what Escape does, and the pointer
/// stays in sight. Without one, the pointer is hidden until the popup is closed.
enum class ProgressCancel : uint8_t { ByEscape, ByButtonToo };

/// How the work can be called off is taken when the popup opens.
void OpenProgressPopup(std::u16string_view title, std::u16string_view message, size_t percent = 0,
                       ProgressCancel cancel = ProgressCancel::ByEscape);
/// Also shows the percentage, which stops at 99. Opens the popup if need be. A title or message that is not given
/// stays as it was. Gives the key pressed meanwhile, so that the caller can stop its work.
std::optional<EFI_KEY_DATA> UpdateProgressPopup(std::optional<std::u16string_view> title,
                                                std::optional<std::u16string_view> message, size_t percent);
void CloseProgressPopup();

}  // namespace frontend
