// What the debug port says so that a fault can be traced to a source line. Nothing here allocates.
#pragma once

#include <cstdint>

/// Writes "image NAME at BASE". An address minus BASE is an address in NAME.elf.
void AnnounceImage();

/// Writes "FAULT at ADDRESS: REASON" and halts.
[[noreturn]] void HaltAt(uintptr_t address, const char* reason);

/// Has the processor's exceptions end in `HaltAt`.
void CatchProcessorExceptions();
