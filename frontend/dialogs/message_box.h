// Boxes that tell or ask the user something. They may open over any page, and over each other.
#pragma once

#include <string_view>

#include "generated/setup_strings.h"
#include "platform/uefi/hii.h"

namespace frontend {

enum class BoxButtons : uint8_t {
  Ok = 1,
  OkCancel = 2,
  YesNo = 3,
  /// For a question whose Yes cannot be taken back: No has the focus.
  YesNoSafe = 4,
};

/// Returns when the box is closed: true for Ok or Yes. A box with `closesAfter` seconds closes by itself then, with
/// neither.
bool ShowMessageBoxText(std::u16string_view title, std::u16string_view text, BoxButtons buttons = BoxButtons::Ok,
                        uint8_t closesAfter = 0);
bool ShowMessageBox(SetupString title, SetupString text, BoxButtons buttons = BoxButtons::Ok);

/// Opens a box with Ok and Cancel and returns at once, so a driver's callback can ask for it. The button's function
/// runs once the box has closed; Escape runs neither.
void ShowConfirmationBox(SetupString title, SetupString text, void (*onOk)() = nullptr, void (*onCancel)() = nullptr);

}  // namespace frontend
