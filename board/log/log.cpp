#include "board/log/log.h"

#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/status_code.h"

namespace board {
namespace {

[[nodiscard]] EFI_STATUS EFIAPI OnReport(uint32_t type, uint32_t, uint32_t, const EFI_GUID*,
                                         const EFI_STATUS_CODE_DATA* data) {
  if (type == EFI_DEBUG_CODE && data && data->Type == kLogTextData)
    hardware::WriteToDebugPort(AsciiIn(BytesAt(data + 1, data->Size)));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS InstallLog() {
  const auto* router = Locate<EFI_RSC_HANDLER_PROTOCOL>();
  return router ? router->Register(OnReport, TPL_HIGH_LEVEL) : EFI_NOT_FOUND;
}

}  // namespace board
