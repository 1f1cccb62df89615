#include "engine/core/setup_entry.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/hooks.h"
#include "engine/core/maker/handlers.h"
#include "platform/contracts/milestones.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/uefi/status_code.h"

namespace engine {
namespace {

using hardware::Port;

constexpr uint32_t kUserSetupProgress = 0x03050007;
constexpr uint32_t kSetupWidth = 1024;

constexpr uint8_t kFullResetRequested = 0x08;
constexpr uint8_t kFullReset = 0x0E;

constexpr uint8_t kCmosFlags = 0x84;
constexpr uint8_t kFlagClearedBySetup = 0x02;

}  // namespace

void LeaveGraphicalSetup() {
  static bool announced = false;
  if (std::exchange(announced, true)) return;

  SignalGuidEvent(milestone::kSetupEntered);
  InvokeHook(Hook::SetupEntry, CheckSetupPassword);
  auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (graphics && (gBoot.state == BootFlowState::InSetup || gBoot.state == BootFlowState::GraphicalSetup)) {
    SelectSetupGraphicsMode(*graphics);
  }
  // Listeners expect it both before and after the password.
  SignalGuidEvent(milestone::kSetupEntered);
  ReportStatusCode(EFI_PROGRESS_CODE, kUserSetupProgress);
}

void SelectSetupGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  for (uint32_t mode = 0; mode < graphics.Mode->MaxMode; ++mode) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    if (EFI_ERROR(graphics.QueryMode(&graphics, mode, &size, Out(info)))) return;
    if (info->HorizontalResolution != kSetupWidth) continue;
    if (mode != graphics.Mode->Mode) graphics.SetMode(&graphics, mode);
    return;
  }
}

void ResetAfterSetup() {
  InvokeHook(Hook::BeforeReset);
  if (hardware::In8(Port::ResetControl) & kFullResetRequested) return hardware::Out8(Port::ResetControl, kFullReset);
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

void ClearCmosFlagBeforeReset() {
  hardware::Out8(Port::ExtendedCmosIndex, kCmosFlags);
  hardware::Out8(Port::ExtendedCmosData, hardware::In8(Port::ExtendedCmosData) & ~kFlagClearedBySetup);
}

}  // namespace engine
