// The log, and stopping on a broken invariant.
#pragma once

#include "platform/print.h"

/// Reports one message through the status-code protocol.
void DebugPrintText(std::string_view text);

template <typename... Args>
void DebugPrint(std::string_view format, const Args&... args) {
  DebugPrintText(Format(format, args...));
}

/// Writes the reason and the caller's address to the debug port and halts. Supplied by the run-time.
[[noreturn]] void Panic(const char* reason);

/// For what the program itself guarantees, never for input.
#define ASSERT(condition) ((condition) ? void() : Panic("assertion failed: " #condition))
