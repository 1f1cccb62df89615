#include "platform/runtime/fault.h"

#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

extern "C" const char __ehdr_start[];  // NOLINT(bugprone-reserved-identifier)
extern const char kImageName[];        // Generated for each image.

namespace {

using hardware::WriteToDebugPort;

/// Images are linked to start one page up, which leaves room for the PE headers.
constexpr uintptr_t kLinkBase = 0x1000;

/// The processor state that an exception handler is given, up to the instruction pointer.
struct EFI_SYSTEM_CONTEXT_X64 {
  uint64_t ExceptionData;
  uint8_t FxSaveState[512];
  uint64_t DebugRegisters[6];
  uint64_t ControlRegisters[6];
  uint64_t Rflags, Ldtr, Tr, Gdtr[2], Idtr[2];
  uint64_t Rip;
};

struct EFI_CPU_ARCH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "26BACCB1-6F42-11D4-BCE7-0080C73C8881"_guid;
  using Handler = void(EFIAPI*)(intptr_t vector, const EFI_SYSTEM_CONTEXT_X64* context);

  void* CacheAndInterruptControl[5];
  EFI_STATUS(EFIAPI* RegisterInterruptHandler)(EFI_CPU_ARCH_PROTOCOL*, intptr_t vector, Handler);
};

constexpr struct {
  intptr_t vector;
  const char* name;
} kExceptions[] = {{0, "divide error"},
                   {6, "invalid opcode"},
                   {8, "double fault"},
                   {12, "stack fault"},
                   {13, "general protection fault"},
                   {14, "page fault"},
                   {19, "floating-point exception"}};

void WriteAddress(uintptr_t address) {
  WriteToDebugPort("0x");
  for (int shift = 60; shift >= 0; shift -= 4)
    hardware::Out8(hardware::Port::Debug, "0123456789ABCDEF"[address >> shift & 0xF]);
}

void EFIAPI OnException(intptr_t vector, const EFI_SYSTEM_CONTEXT_X64* context) {
  for (const auto& exception : kExceptions) {
    if (exception.vector == vector) HaltAt(context->Rip, exception.name);
  }
}

}  // namespace

void AnnounceImage() {
  WriteToDebugPort("image ");
  WriteToDebugPort(kImageName);
  WriteToDebugPort(" at ");
  WriteAddress(reinterpret_cast<uintptr_t>(__ehdr_start) - kLinkBase);
  WriteToDebugPort("\n");
}

void HaltAt(uintptr_t address, const char* reason) {
  WriteToDebugPort("FAULT at ");
  WriteAddress(address);
  WriteToDebugPort(": ");
  WriteToDebugPort(reason);
  WriteToDebugPort("\n");
  for (;;) asm volatile("cli; hlt");
}

void CatchProcessorExceptions() {
  auto* cpu = Locate<EFI_CPU_ARCH_PROTOCOL>();
  if (!cpu) return;
  for (const auto& exception : kExceptions) cpu->RegisterInterruptHandler(cpu, exception.vector, OnException);
}

// One byte back from the return address is still inside the call.
[[gnu::noinline]] void Panic(const char* reason) {
  HaltAt(reinterpret_cast<uintptr_t>(__builtin_return_address(0)) - 1, reason);
}
