/*
 * Feeds raw bytes to the firmware volume walk, and to the capsule and image checks, which must
 * turn them down.
 */
#include "board/flash/capsule.h"
#include "platform/debug.h"
#include "platform/uefi/image.h"
#include "tests/fuzz/target.h"
#include "update/flash/flash_module.h"
#include "update/flash/volume_walk.h"

FUZZ_TARGET(volume_walk) {
  update::VolumeWalk walk;
  if (const auto code = walk.FindFfsFileSection(input, kFlashModuleFile, EFI_SECTION_PE32)) {
    // Summing the section reads it to its end, so one that reaches outside the input is noticed.
    [[maybe_unused]] const volatile uint8_t everyByteIsReadable = Checksum8(*code);
  }
}

// No input carries our signature.
FUZZ_TARGET(capsule) {
  ASSERT(!board::VerifyCapsule(input));
  ASSERT(update::FlashModule().LoadFlashModuleFromImage(input) != update::ImageVerdict::Good);
}
