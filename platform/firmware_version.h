// The version of the running firmware. It is a file of the volume, so that a release differs from the build it was made
// of in nothing else.
#pragma once

#include <string>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kVersionFile = "5A1F0E83-7C26-4D94-B3E8-41D7962C0AF5"_guid;

/// Four digits.
std::string FirmwareVersion();
