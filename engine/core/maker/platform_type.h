#pragma once

#include <optional>

#include "platform/contracts/platform_register.h"
#include "platform/protocol.h"

namespace engine {

/// Chooses the tables of the hardware monitor.
struct PlatformType {
  uint8_t kind : 4;
  uint8_t : 3;
  uint8_t flag : 1;
};

/// Nothing when the platform does not say.
inline std::optional<PlatformType> ReadPlatformTypeByte() {
  auto* registers = Locate<PLATFORM_REGISTER_PROTOCOL>();
  uint8_t value = 0;
  if (!registers || EFI_ERROR(registers->Read(registers, PLATFORM_REGISTER_PROTOCOL::kPlatformType, &value)))
    return std::nullopt;
  return ReadAt<PlatformType>(BytesOf(value));
}

}  // namespace engine
