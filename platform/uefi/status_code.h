// Progress, error and debug reports.
#pragma once

#include "platform/uefi/base.h"

inline constexpr uint32_t EFI_PROGRESS_CODE = 1;
inline constexpr uint32_t EFI_ERROR_CODE = 2;
inline constexpr uint32_t EFI_DEBUG_CODE = 3;
inline constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;

struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};

/// The data of a log message: ASCII text follows the header.
inline constexpr EFI_GUID kLogTextData = "6F0B1C52-93D4-4A7E-B1E8-25C4D07A9F31"_guid;

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;

  EFI_STATUS(EFIAPI* ReportStatusCode)
  (uint32_t type, uint32_t value, uint32_t instance, const EFI_GUID* caller, const EFI_STATUS_CODE_DATA* data);
};

/// Lets a driver listen to the reports.
struct EFI_RSC_HANDLER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "86212936-0E76-41C8-A03A-2AF2FC1C39E2"_guid;
  using Listener = decltype(EFI_STATUS_CODE_PROTOCOL::ReportStatusCode);

  EFI_STATUS(EFIAPI* Register)(Listener, EFI_TPL);
  EFI_STATUS(EFIAPI* Unregister)(Listener);
};

/// Passes a report on, if the platform takes any.
void ReportStatusCode(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data = nullptr);
