#pragma once

#include "platform/uefi/base.h"

namespace board {

/// The platform's driver for the preferred resolution calls its storage one thing in its forms and answers only to
/// another, so no browser can read or save it. This translates between the two, where that is needed.
[[nodiscard]] EFI_STATUS RepairDisplaySettings();

}  // namespace board
