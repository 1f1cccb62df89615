// The drivers behind the HII handles, and the forms that they publish.
#pragma once

#include "engine/forms/opcode.h"
#include "platform/device_path.h"

namespace engine {

/// The handles of all package lists.
PoolArray<EFI_HII_HANDLE> ListPackageListHandles();

/// A copy of a handle's forms packages that begin with a formset, one after the other with their headers; empty when
/// there is none.
OpcodeBlock ExportFormsPackage(EFI_HII_HANDLE handle);

/// The driver that published a package list, or null.
EFI_HANDLE DriverOf(EFI_HII_HANDLE handle);
EFI_HII_CONFIG_ACCESS_PROTOCOL* ConfigAccessOf(EFI_HII_HANDLE handle);

/// The device path of that driver, if it has one.
std::optional<DevicePath> GetHandleDevicePath(EFI_HII_HANDLE handle);
/// The same in the platform's full text form; empty when it cannot be had.
std::u16string DevicePathTextOf(EFI_HII_HANDLE handle);

}  // namespace engine
