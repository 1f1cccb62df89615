// A new firmware image is written by the flash module that it brings, once the running firmware has vouched for it.
#pragma once

#include "platform/contracts/firmware_flash.h"
#include "platform/memory.h"

namespace update {

enum class ImageVerdict {
  Good,
  NotFirmware,  ///< It has no flash module that starts.
  NotProper,    ///< It is not for this board, or not as it was signed.
};

struct ImageDescription {
  std::u16string model;
  std::u16string version;
  std::u16string date;
};

/// What a flash module says of the running firmware, or of the image that it has just checked.
ImageDescription DescribeImage(const FIRMWARE_FLASH_PROTOCOL& flash);

[[nodiscard]] EFI_STATUS CheckFirmwareImage(Bytes image, FIRMWARE_FLASH_PROTOCOL& flash);

/// While it lives, the image's flash protocol stands in for the running firmware's.
class FlashModule {
 public:
  FlashModule() = default;
  FlashModule(const FlashModule&) = delete;
  ~FlashModule();

  /// Has the running firmware check the image, starts the module in it, and has that check the image as well.
  ImageVerdict LoadFlashModuleFromImage(Bytes image);

  /// Only after a good verdict.
  FIRMWARE_FLASH_PROTOCOL& Protocol() const { return *protocol_; }

 private:
  [[nodiscard]] EFI_STATUS Start(Bytes driver, FIRMWARE_FLASH_PROTOCOL& running);

  FIRMWARE_FLASH_PROTOCOL* displaced_ = nullptr;
  FIRMWARE_FLASH_PROTOCOL* protocol_ = nullptr;
  EFI_HANDLE driver_ = nullptr;
};

/// The update that the platform handed over with a capsule HOB; empty when there is none.
Bytes FindUpdateCapsule();

}  // namespace update
