// The package lists whose forms have changed since the model last looked at them.
#pragma once

#include <optional>

#include "platform/uefi/hii.h"

namespace engine {

/// Starts to listen to the HII database.
[[nodiscard]] EFI_STATUS WatchFormsPackages();
/// Stops, and drops what is queued.
void StopWatchingFormsPackages();
void DropPackageNotifications();

/// As if the handle's forms had changed.
void QueuePackageChange(EFI_HII_HANDLE handle);

bool AnyPackageChanged();
/// The handle that has waited longest. Each is queued once, however often it changed: what counts is the forms that
/// it has when it is taken.
std::optional<EFI_HII_HANDLE> TakeChangedPackage();

}  // namespace engine
