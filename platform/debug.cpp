#include "platform/debug.h"

#include "platform/protocol.h"
#include "platform/uefi/status_code.h"

void ReportStatusCode(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  if (auto* router = Locate<EFI_STATUS_CODE_PROTOCOL>()) router->ReportStatusCode(type, value, 0, nullptr, data);
}

void DebugPrintText(std::string_view text) {
  constexpr size_t kLongestMessage = 2008;  // With the terminator.
  constexpr std::string_view kOverflow = "... DEBUG BUFFER OVERFLOW!!!\n";

  std::string message(text);
  if (message.size() >= kLongestMessage)
    message.replace(kLongestMessage - 1 - kOverflow.size(), message.npos, kOverflow);

  ByteWriter report;
  report.Write(
      EFI_STATUS_CODE_DATA{sizeof(EFI_STATUS_CODE_DATA), static_cast<uint16_t>(message.size() + 1), kLogTextData});
  report.Text(message);
  ReportStatusCode(EFI_DEBUG_CODE, 0, reinterpret_cast<const EFI_STATUS_CODE_DATA*>(report.View().data()));
}
