// Starting loaders and applications.
#pragma once

#include "engine/core/boot/boot_options.h"

namespace engine {

/// Boots a displayed entry, counted in list order. `EFI_OUT_OF_RESOURCES` past the last.
[[nodiscard]] EFI_STATUS LaunchBootEntry(size_t entry);

/// `order` gives the legacy devices their priorities; without it only the option's own devices get any.
[[nodiscard]] EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> order = {});

/// Starts the first firmware-volume file of that name that will run.
[[nodiscard]] EFI_STATUS LaunchFvApplication(const EFI_GUID& file);
/// Tries the path on each file system in turn.
[[nodiscard]] EFI_STATUS LaunchApplicationByPath(std::u16string_view path);

/// Returns when the image does. Only a boot option's failures are reported as status codes.
[[nodiscard]] EFI_STATUS LaunchImage(const DevicePath& path, Bytes loadOptions, bool isBootOption);

inline constexpr std::u16string_view kRemovableMediaLoader = u"\\EFI\\BOOT\\BOOTX64.EFI";

}  // namespace engine
