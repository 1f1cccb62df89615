// Short forms for the lines that the network code logs.
#pragma once

#include "platform/bytes.h"
#include "platform/debug.h"

namespace update {

/// Logs `failure`, whose only argument is the status, when that is an error.
[[nodiscard]] inline EFI_STATUS Logged(EFI_STATUS status, std::string_view failure) {
  if (EFI_ERROR(status)) DebugPrint(failure, status);
  return status;
}

/// Logs why something from the network is turned down; always false.
template <typename... Args>
bool Dropped(std::string_view reason, const Args&... args) {
  DebugPrint(reason, args...);
  return false;
}

inline std::string HexList(Bytes bytes, std::string_view format = "%x ") {
  std::string text;
  for (const uint8_t byte : bytes) text += Format(format, byte);
  return text;
}

}  // namespace update
