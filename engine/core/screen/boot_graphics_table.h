// The ACPI table that hands the boot logo to the operating system.
#pragma once

#include "platform/memory.h"
#include "platform/uefi/acpi.h"

namespace engine {

struct BootGraphics {
  /// Null while none is installed.
  ACPI_BOOT_GRAPHICS_TABLE* table = nullptr;
  size_t key = 0;
};

inline BootGraphics gBootGraphics;

/// The recorded logo rectangle as a 24-bit BMP file; empty on failure.
Buffer CaptureLogoAsBmp();

ACPI_BOOT_GRAPHICS_TABLE BuildBootGraphicsTable(void* bmp, uint32_t x, uint32_t y, bool displayed);
void InstallBootGraphicsTable(Buffer bmp, uint32_t x, uint32_t y, bool displayed);
/// Says that the logo is no longer on the screen.
void RefreshBootGraphicsTable();
void RemoveBootGraphicsTable();

}  // namespace engine
