// How the board's SATA connectors are wired, so that the dashboard can name each drive by the connector it is on.
#pragma once

#include "platform/uefi/base.h"

struct SATA_CONNECTOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = "FFBF2F0C-A9D2-4AD3-8854-ADBE2ADEAC95"_guid;

  /// The connector, counted from 0, of a drive's handle with Disk Info. EFI_NOT_FOUND for a drive that is on none of
  /// the board's own connectors.
  EFI_STATUS(EFIAPI* GetConnector)(EFI_HANDLE drive, uint32_t* connector);
};
