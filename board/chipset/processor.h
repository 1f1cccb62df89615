#pragma once

#include <optional>

#include "platform/uefi/base.h"

namespace board {

/// The family and model of a desktop processor, without the stepping. Nothing for a processor of another package.
std::optional<uint32_t> DesktopProcessorFamily();

}  // namespace board
