// Drivers that report their health: their lines in setup, and the remedies that they ask for.
#pragma once

#include "engine/forms/model.h"
#include "platform/device_path.h"
#include "platform/uefi/driver_health.h"
#include "platform/variable.h"

namespace engine {

/// The name and overall health of the n-th driver that reports any; nothing when there are fewer.
std::optional<std::u16string> GetDriverHealthDriverText(size_t driver);
/// Chooses a driver, and lists its controllers and their children.
void RebuildDriverHealthList(size_t driver);
/// The name and health of a line of that list; nothing past its end or when the driver gives no answer.
std::optional<std::u16string> GetDriverHealthChildText(size_t position);

/// Does what the line's health asks for. When that is a form, it becomes the control's target page.
void ProcessDriverHealthAction(CONTROL_RECORD& control, size_t position);
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages);

/// Succeeds when a driver vouches for the device, after a repair if it needed one.
[[nodiscard]] EFI_STATUS CheckBootDeviceHealth(const DevicePath& path);

}  // namespace engine
