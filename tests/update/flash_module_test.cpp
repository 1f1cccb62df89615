#include "update/flash/flash_module.h"

#include <gtest/gtest.h>

#include "board/flash/flash_service.h"
#include "platform/protocol.h"
#include "tests/host/host.h"
#include "tests/support/board/firmware_images.h"

namespace {

using host::Blob;
using update::ImageVerdict;

class FlashModule : public testing::Test {
 protected:
  void SetUp() override {
    EXPECT_EQ(board::InstallFlashService(chip), EFI_SUCCESS);
    running = Locate<FIRMWARE_FLASH_PROTOCOL>();
    brought = *running;
    host::AddProgram({}, [this](EFI_HANDLE) {
      ++starts;
      return EFI_ERROR(startStatus) ? startStatus : InstallProtocol(brought);
    });
  }

  void ExpectOnlyTheRunningProtocol() {
    EXPECT_EQ(Locate<FIRMWARE_FLASH_PROTOCOL>(), running);
    EXPECT_EQ(HandlesWith(FIRMWARE_FLASH_PROTOCOL::kGuid).size(), 1u);
  }

  const Blob volume = host::FirmwareVolume(
      {host::FfsFile(kFlashModuleFile, EFI_FV_FILETYPE_DRIVER, {host::Section(EFI_SECTION_PE32, {1})})});
  const Blob capsule = host::SignedCapsule(volume);
  host::FakeFlashChip chip{Blob(16)};
  FIRMWARE_FLASH_PROTOCOL* running = nullptr;
  FIRMWARE_FLASH_PROTOCOL brought{};
  EFI_STATUS startStatus = EFI_SUCCESS;
  int starts = 0;
};

TEST_F(FlashModule, NoModuleStartsThatTheRunningFirmwareHasNotVouchedFor) {
  Blob tampered = capsule;
  tampered.back() ^= 1;
  Blob withUnsignedTail = capsule;
  withUnsignedTail.resize(AlignUp(capsule.size(), 4096));
  withUnsignedTail.insert(withUnsignedTail.end(), volume.begin(), volume.end());
  Blob claimsMore = withUnsignedTail;
  WriteAt(claimsMore, offsetof(FLASH_CAPSULE_HEADER, CapsuleImageSize), uint32_t{1 << 20});
  Blob offsetOutside = capsule;
  WriteAt(offsetOutside, offsetof(FLASH_CAPSULE_HEADER, ImageOffset), uint16_t{0xFFFF});

  const struct {
    const char* what;
    Blob image;
    ImageVerdict verdict;
  } cases[] = {
      {"shorter than a header", Blob(capsule.begin(), capsule.begin() + 29), ImageVerdict::NotFirmware},
      {"cut", Blob(capsule.begin(), capsule.end() - 1), ImageVerdict::NotFirmware},
      {"image offset outside", offsetOutside, ImageVerdict::NotFirmware},
      {"bare volume", volume, ImageVerdict::NotProper},
      {"tampered", tampered, ImageVerdict::NotProper},
      {"a volume after the signed bytes", withUnsignedTail, ImageVerdict::NotProper},
      {"header claims more than there is", claimsMore, ImageVerdict::NotProper},
  };
  for (const auto& c : cases) EXPECT_EQ(update::FlashModule().LoadFlashModuleFromImage(c.image), c.verdict) << c.what;
  EXPECT_EQ(starts, 0);
  ExpectOnlyTheRunningProtocol();
}

TEST_F(FlashModule, TheRunningProtocolComesBack) {
  {
    update::FlashModule module;
    ASSERT_EQ(module.LoadFlashModuleFromImage(capsule), ImageVerdict::Good);
    EXPECT_EQ(&module.Protocol(), &brought);
    EXPECT_EQ(update::DescribeImage(brought).version, u"5221");
  }
  ExpectOnlyTheRunningProtocol();

  startStatus = EFI_LOAD_ERROR;
  EXPECT_EQ(update::FlashModule().LoadFlashModuleFromImage(capsule), ImageVerdict::NotFirmware);
  ExpectOnlyTheRunningProtocol();
}

}  // namespace
