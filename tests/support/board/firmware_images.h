// Firmware volumes and signed capsules made to order, and a flash chip to write them to.
#pragma once

#include <optional>

#include "board/flash/flash_chip.h"
#include "board/flash/slot.h"
#include "generated/settings.h"
#include "platform/uefi/firmware_volume.h"

namespace host {

using Blob = std::vector<uint8_t>;

Blob Section(uint8_t type, const Blob& body);
/// `stream` in a compression section, packed by xz.
Blob LzmaSection(const Blob& stream);
Blob FfsFile(const EFI_GUID& name, uint8_t type, const std::vector<Blob>& sections);
Blob FirmwareVolume(const std::vector<Blob>& files, uint16_t headerLength = 72);

struct CapsuleOrder {
  std::string model{settings::kModel};
  std::string version = "5221";
  bool foreignKey = false;
};

/// Made by the release tool.
Blob SignedCapsule(const Blob& volume, const CapsuleOrder& order = {});

/// Both slots, with `running` in the first.
class FakeFlashChip final : public board::FlashChip {
 public:
  explicit FakeFlashChip(const Blob& running);

  Bytes Read(uint64_t address, size_t size) const override;
  bool WriteBlock(uint64_t address, Bytes data) override;

  /// What the loader would start; empty when it would find nothing.
  Blob BootVolume() const;

  /// The power fails half way through the write after so many more.
  std::optional<size_t> writesBeforePowerCut;
  /// This byte reads 0 whatever is written, and the chip does not notice.
  std::optional<uint64_t> stuckAddress;
  bool readOnly = false;

 private:
  Blob cells_ = Blob(2 * board::kSlotSize, 0xFF);
};

}  // namespace host
