// How the simulated services reach each other.
#pragma once

#include <deque>

#include "platform/algorithm.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "tests/host/host.h"

namespace host {

/// In 100 ns ticks.
inline uint64_t gNow = 0;

/// Lets time pass on behalf of firmware, which may be suspended here.
void Spend(uint64_t ticks);
/// What one look at a device costs, so that a polling loop moves the clock.
inline constexpr uint64_t kPollTicks = 2'500;
/// Suspends the running firmware for good.
[[noreturn]] void Halt();

/// Moves the clock and fires timers.
void AdvanceTo(uint64_t time);

void InstallEventServices(EFI_BOOT_SERVICES& services);
void InstallHandleServices(EFI_BOOT_SERVICES& services);
void InstallImageServices(EFI_BOOT_SERVICES& services);
void InstallRuntimeServices(EFI_RUNTIME_SERVICES& services);
void InstallConsoles();
void InstallHii();
void InstallConfigRouting();

void ForgetProtocolNotifies(EFI_EVENT event);
std::vector<uint8_t> SaveNvram();
void LoadNvram(Bytes saved);

/// Answers a call that has a size in and out.
inline EFI_STATUS Deliver(Bytes data, size_t* size, void* out) {
  if (std::exchange(*size, data.size()) < data.size()) return EFI_BUFFER_TOO_SMALL;
  if (!out && !data.empty()) return EFI_INVALID_PARAMETER;
  CopyBytes(MutableBytesAt(out, data.size()), data);
  return EFI_SUCCESS;
}

/// Answers with a pool block that the caller frees.
template <typename T, typename Range>
EFI_STATUS DeliverCopy(const Range& elements, T** out, size_t* count) {
  *count = std::size(elements);
  *out = static_cast<T*>(AllocateCopyPool(BytesIn(elements)));
  return *out ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace host
