// Stands in for a boot loader, and logs what it was handed. Its load options, as ASCII, say how it ends:
// "return", "fail", "ask-for-setup" (sets the indication and resets), "crash" or "assert"; by default it stays.
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/images/bmp.h"
#include "platform/load_option.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/image.h"

namespace {

const ACPI_BOOT_GRAPHICS_TABLE* FindBootGraphicsTable() {
  constexpr size_t kXsdtInRoot = 24, kLengthInTable = 4, kHeaderSize = 36;
  const auto* root = FindConfigurationTable("8868E871-E4F1-11D3-BC22-0080C73C8881"_guid);
  if (!root) return nullptr;
  const auto* xsdt = *ReadAt<const uint8_t*>(BytesAt(root, kHeaderSize), kXsdtInRoot);
  const Bytes entries = BytesAt(xsdt, *ReadAt<uint32_t>({xsdt, kHeaderSize}, kLengthInTable)).subspan(kHeaderSize);
  for (const auto* table : ElementsIn<const ACPI_BOOT_GRAPHICS_TABLE*>(entries)) {
    if (AsciiIn(BytesOf(table->Signature)) == "BGRT") return table;
  }
  return nullptr;
}

void LogBootGraphics() {
  const auto* table = FindBootGraphicsTable();
  if (!table) return;
  const auto& bmp = *static_cast<const BMP_HEADER*>(table->Image);
  DebugPrint("BGRT: sum %d, %d-bit %dx%d at %d,%d\n", Checksum8(BytesOf(*table)), +bmp.BitsPerPixel, +bmp.Width,
             +bmp.Height, table->OffsetX, table->OffsetY);
}

}  // namespace

EFI_STATUS ImageMain() {
  const auto& image = *ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
  const std::string_view order = AsciiIn(BytesAt(image.LoadOptions, image.LoadOptionsSize));
  LogBootGraphics();
  DebugPrint("payload: Boot%04X \"%a\"\n", kBootCurrent.ReadAs<uint16_t>().value_or(UINT16_MAX), order);

  if (order == "return") return EFI_SUCCESS;
  if (order == "fail") return EFI_LOAD_ERROR;
  if (order == "crash") __builtin_trap();
  ASSERT(order != "assert");
  if (order == "ask-for-setup") {
    // A request that is not written fails the test, which waits for setup.
    (void)Variable{u"OsIndications"}.WriteAs(EFI_OS_INDICATIONS_BOOT_TO_FW_UI);
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
  for (;;) asm volatile("hlt");
}
