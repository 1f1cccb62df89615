#include "board/flash/flash_service.h"

#include <gtest/gtest.h>

#include "board/flash/capsule.h"
#include "platform/protocol.h"
#include "tests/support/board/firmware_images.h"

namespace {

using host::Blob;

constexpr size_t kBlocks = 5;

class FlashService : public testing::Test {
 protected:
  static Blob Release(uint8_t filler) { return Blob(kBlocks * board::kFlashBlockSize - 100, filler); }

  void SetUp() override {
    ASSERT_EQ(board::InstallFlashService(chip), EFI_SUCCESS);
    flash = Locate<FIRMWARE_FLASH_PROTOCOL>();
  }

  bool Passes(const Blob& capsule) { return flash->CheckImage(capsule.data(), nullptr, 1) == 0; }
  bool Flash(const Blob& capsule) { return flash->Flash(capsule.data(), nullptr, 1) == 0; }

  host::FakeFlashChip chip{Release(1)};
  FIRMWARE_FLASH_PROTOCOL* flash = nullptr;
};

TEST_F(FlashService, TakesOnlyWhatOurKeySignedForThisModel) {
  const Blob good = host::SignedCapsule(Release(2));
  const auto changedAt = [&](size_t offset) {
    Blob changed = good;
    changed[offset] ^= 1;
    return changed;
  };
  using Header = board::SIGNED_CAPSULE_HEADER;
  const struct {
    const char* what;
    Blob capsule;
  } cases[] = {
      {"another key", host::SignedCapsule(Release(2), {.foreignKey = true})},
      {"another model", host::SignedCapsule(Release(2), {.model = "TARNO K510M"})},
      {"larger than a slot", host::SignedCapsule(Blob(board::kLargestVolume + 1))},
      {"image offset", changedAt(offsetof(FLASH_CAPSULE_HEADER, ImageOffset))},
      {"version", changedAt(offsetof(Header, Label.MinorVersion))},
      {"signature", changedAt(offsetof(Header, Signature) + 100)},
      {"first byte after the signature", changedAt(sizeof(Header))},
      {"last byte", changedAt(good.size() - 1)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Passes(c.capsule)) << c.what;
    EXPECT_FALSE(Flash(c.capsule)) << c.what;
  }
  EXPECT_EQ(chip.BootVolume(), Release(1));
  EXPECT_STREQ(+flash->Info->MinorVersion, "20");

  EXPECT_TRUE(Passes(good));
  EXPECT_STREQ(+flash->Info->MinorVersion, "21");
  EXPECT_STREQ(+flash->Info->Date, "01/02/2020");
  EXPECT_EQ(*flash->Info->RemainingWork, kBlocks);
}

TEST_F(FlashService, APowerCutAtAnyWriteLeavesTheOldFirmware) {
  // The later rounds write over a slot that holds an older release.
  for (uint8_t release = 2; release <= 4; ++release) {
    const Blob capsule = host::SignedCapsule(Release(release));
    const host::FakeFlashChip before = chip;
    for (size_t writes = 0; writes < kBlocks + 2; ++writes) {
      chip.writesBeforePowerCut = writes;
      EXPECT_FALSE(Flash(capsule));
      EXPECT_EQ(chip.BootVolume(), Release(release - 1)) << "cut after " << writes;
      chip = before;
    }
    ASSERT_TRUE(Flash(capsule));
    EXPECT_EQ(chip.BootVolume(), Release(release));
  }
}

TEST_F(FlashService, AByteThatDoesNotStickFailsTheUpdate) {
  chip.stuckAddress = board::kSlotAddresses[1] + 3 * board::kFlashBlockSize + 7;
  EXPECT_FALSE(Flash(host::SignedCapsule(Release(2))));
  EXPECT_STRNE(+flash->Info->ErrorText, "");
  EXPECT_EQ(chip.BootVolume(), Release(1));
}

TEST_F(FlashService, TheOnlyWholeSlotIsNeverTheOneWritten) {
  ASSERT_TRUE(Flash(host::SignedCapsule(Release(2))));
  chip.WriteBlock(board::kSlotAddresses[1] + board::kFlashBlockSize, {});
  ASSERT_EQ(chip.BootVolume(), Release(1));

  chip.writesBeforePowerCut = 2;
  EXPECT_FALSE(Flash(host::SignedCapsule(Release(3))));
  EXPECT_EQ(chip.BootVolume(), Release(1));
}

}  // namespace
