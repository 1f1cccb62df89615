#include "engine/core/screen/boot_graphics_table.h"

#include "engine/core/screen/graphics.h"
#include "generated/settings.h"
#include "platform/images/bmp.h"
#include "platform/protocol.h"

namespace engine {
namespace {

ACPI_BOOT_GRAPHICS_TABLE gTable;
Buffer gImage;

void Seal(ACPI_BOOT_GRAPHICS_TABLE& table) {
  table.Checksum = 0;
  table.Checksum = Checksum8(BytesOf(table));
}

[[nodiscard]] EFI_STATUS Publish(const ACPI_BOOT_GRAPHICS_TABLE& table) {
  auto* acpi = Locate<EFI_ACPI_TABLE_PROTOCOL>();
  return acpi ? acpi->InstallAcpiTable(acpi, &table, sizeof table, &gBootGraphics.key) : EFI_NOT_FOUND;
}

bool Withdraw() {
  auto* acpi = Locate<EFI_ACPI_TABLE_PROTOCOL>();
  return gBootGraphics.table && acpi && !EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBootGraphics.key));
}

}  // namespace

Buffer CaptureLogoAsBmp() {
  constexpr size_t kLeastBlock = 4 << 20;
  BltImage logo;
  return gGraphics.logoRect && !EFI_ERROR(ReadScreen(*gGraphics.logoRect, logo)) ? EncodeBmp(logo, kLeastBlock)
                                                                                 : Buffer();
}

ACPI_BOOT_GRAPHICS_TABLE BuildBootGraphicsTable(void* bmp, uint32_t x, uint32_t y, bool displayed) {
  ACPI_BOOT_GRAPHICS_TABLE table{
      .Signature = {'B', 'G', 'R', 'T'},
      .Length = sizeof table,
      .Revision = 1,
      .OemTableId = "Q A L ",
      .OemRevision = 0x01072009,
      .CreatorId = {'Q', 'A', 'L', ' '},
      .CreatorRevision = 0x00010013,
      .Version = 1,
      .Displayed = displayed,
      .Image = bmp,
      .OffsetX = x,
      .OffsetY = y,
  };
  CopyBytes(MutableBytesOf(table.OemId), BytesIn(settings::kAcpiOemId));
  Seal(table);
  return table;
}

void InstallBootGraphicsTable(Buffer bmp, uint32_t x, uint32_t y, bool displayed) {
  const ACPI_BOOT_GRAPHICS_TABLE table = BuildBootGraphicsTable(bmp.data(), x, y, displayed);
  if (EFI_ERROR(Publish(table))) return;
  gImage = std::move(bmp);
  gBootGraphics.table = &(gTable = table);
}

void RefreshBootGraphicsTable() {
  if (!gBootGraphics.table) return;
  gBootGraphics.table->Displayed = false;
  Seal(*gBootGraphics.table);
  // Without the table a loader keeps the screen as it finds it.
  if (Withdraw()) (void)Publish(*gBootGraphics.table);
}

void RemoveBootGraphicsTable() {
  if (!Withdraw()) return;
  gBootGraphics = {};
  gImage = {};
}

}  // namespace engine
