// How the board's SATA connectors are wired, so that the dashboard and the boot options can name a drive by its place.
#pragma once

#include "platform/uefi/base.h"

struct SATA_CONNECTOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = "FFBF2F0C-A9D2-4AD3-8854-ADBE2ADEAC95"_guid;

  /// The connector, counted from 0, of a drive's handle with Disk Info. EFI_NOT_FOUND for a drive that is on none of
  /// the board's own connectors.
  EFI_STATUS(EFIAPI* GetConnector)(EFI_HANDLE drive, uint32_t* connector);
  /// The port, counted from 0, that a boot option's name gives a disk, by the controller that it is on. EFI_NOT_FOUND
  /// for a disk on a controller that names no ports.
  EFI_STATUS(EFIAPI* GetPortIndex)(EFI_HANDLE disk, uint32_t* port);
  /// The connectors that the dashboard has a line for, from 0.
  uint32_t ConnectorCount;
};
