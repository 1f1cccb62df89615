/*
 * Opens files by name on simulated USB sticks, firmware volumes, block devices and load-file
 * devices, and compares the bytes that come back. The paths run through tables of a name and its
 * contents, where "none" stands for a name that opens nothing. Fake protocols built from lambdas
 * are installed on host devices and answer as firmware would, so the lookup code under test runs
 * unchanged. The last test follows the image cache from a failed decode to a kept one, and tells
 * images apart by comparing their surfaces.
 */
#include <gtest/gtest.h>

#include "generated/images.h"
#include "platform/algorithm.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/file.h"
#include "platform/uefi/image.h"
#include "tests/host/host.h"
#include "tests/host/volume.h"
#include "tests/support/ui/ui_harness.h"
#include "ui/files/ui_file.h"
#include "ui/images/image_cache.h"

namespace ui {
namespace {

// Gives the first read of at most 16 bytes, so longer contents would be cut. A file that opens but
// holds nothing gives "", which is how the tables tell it from one that did not open.
std::string Contents(const std::unique_ptr<UI_FILE>& file) {
  if (!file) return "none";
  uint8_t bytes[16];
  return {bytes, bytes + file->Read(bytes)};
}

TEST(Files, NamesReachTheRightDevice) {
  host::Volume& first = host::AddUsbStick(1);
  host::Volume& second = host::AddUsbStick(2);
  first.label = u"MY STICK";
  second.label = u"fs0";
  first.files = {{u"\\a", {'1'}}};
  second.files = {{u"\\a", {'2'}}, {u"\\b", {'3'}}};
  const std::pair<const char*, const char*> files[] = {{"file://a", "1"},       {"FILE://b", "3"},
                                                       {"file://fs1:\\a", "2"}, {"file://c", "none"},
                                                       {"file:/a", "none"},     {"droidsans.ttf", "none"}};
  for (const auto& [name, contents] : files) EXPECT_EQ(Contents(UiFileOpen(name)), contents) << name;

  const char memory[] = "bytes";
  // `MY_ST` finds "MY STICK": the underscore stands for the space, and the start of a label is
  // enough. The `a:` paths name memory by address and length, so 4 bytes of "bytes" give "byte".
  // In the last one only 16 bytes are left below the top of the address space, so the length would
  // wrap around and the path is refused.
  const std::pair<std::string, const char*> paths[] = {{"fs0:\\a", "1"},
                                                       {"MY_ST:\\a", "1"},
                                                       {":\\a", "none"},
                                                       {"fs2:\\a", "none"},
                                                       {"fs0", "none"},
                                                       {"l0:", "none"},
                                                       {Format("a:%x:4", reinterpret_cast<uintptr_t>(memory)), "byte"},
                                                       {"a:FFFFFFFFFFFFFFF0:20", "none"}};
  for (const auto& [name, contents] : paths) EXPECT_EQ(Contents(FsOpenPath(name)), contents) << name;
  // The temporary from each open dies at the end of its statement, so every handle must have been
  // closed by now.
  EXPECT_EQ(first.openFiles + second.openFiles, 0U);
}

/// A firmware volume of two files, which also lies in memory as a whole.
struct FakeFirmwareVolume : EFI_FIRMWARE_VOLUME2_PROTOCOL, EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL {
  // `raw` and `whole` differ in each file, so the contents show whether the section or the entire
  // file was read.
  struct FirmwareFile {
    EFI_GUID name;
    std::u16string uiName;
    std::vector<uint8_t> raw, whole;
  };

  // The cast goes from one of two bases to the whole object and may shift the pointer, which a
  // reinterpreting cast would not do.
  static FakeFirmwareVolume& Of(EFI_FIRMWARE_VOLUME2_PROTOCOL* self) { return *static_cast<FakeFirmwareVolume*>(self); }
  const FirmwareFile* Find(const EFI_GUID* name) const {
    for (const FirmwareFile& file : files) {
      if (file.name == *name) return &file;
    }
    return nullptr;
  }
  // The caller gets a copy from the pool that it may free without touching `files`.
  static EFI_STATUS Hand(Bytes bytes, void** data, size_t* size) {
    *size = bytes.size();
    *data = AllocateCopyPool(bytes);
    return EFI_SUCCESS;
  }

  FakeFirmwareVolume() : EFI_FIRMWARE_VOLUME2_PROTOCOL{}, EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL{} {
    // The search key is simply an index into `files`. The caller provides this many bytes, and
    // they must be zero for the search to begin at the first file.
    KeySize = sizeof(size_t);
    GetNextFile = [](EFI_FIRMWARE_VOLUME2_PROTOCOL* self, void* key, uint8_t*, EFI_GUID* name, uint32_t*, size_t* size)
                      EFIAPI -> EFI_STATUS {
      auto& next = *static_cast<size_t*>(key);
      const auto& files = Of(self).files;
      if (next >= files.size()) return EFI_NOT_FOUND;
      *name = files[next].name;
      *size = files[next++].whole.size();
      return EFI_SUCCESS;
    };
    ReadFile = [](EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, void** data, size_t* size, uint8_t*,
                  uint32_t*, uint32_t*) EFIAPI -> EFI_STATUS {
      const FirmwareFile* file = Of(self).Find(name);
      return file ? Hand(file->whole, data, size) : EFI_NOT_FOUND;
    };
    ReadSection = [](EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, uint8_t type, size_t, void** data,
                     size_t* size, uint32_t*) EFIAPI -> EFI_STATUS {
      const FirmwareFile* file = Of(self).Find(name);
      if (!file) return EFI_NOT_FOUND;
      if (type == EFI_SECTION_RAW) return Hand(file->raw, data, size);
      // A file without a name answers as if it had no such section, and a search by name has to
      // pass over it.
      if (type != EFI_SECTION_USER_INTERFACE || file->uiName.empty()) return EFI_NOT_FOUND;
      // The size counts the terminating zero as well: "Logo" takes 5 characters, or 10 bytes.
      return Hand(BytesAt(file->uiName.c_str(), (file->uiName.size() + 1) * sizeof(char16_t)), data, size);
    };
    GetPhysicalAddress = [](EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL* self, EFI_PHYSICAL_ADDRESS* address) EFIAPI {
      *address = reinterpret_cast<uintptr_t>(static_cast<FakeFirmwareVolume*>(self)->memory);
      return EFI_SUCCESS;
    };
    GetBlockSize = [](EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL*, EFI_LBA first, size_t* blockSize, size_t* blockCount)
                       EFIAPI -> EFI_STATUS {
      // Two blocks of 4 bytes make up the 8 bytes of `memory` without its terminator. From block 0
      // the answer is 2 blocks, from block 1 it is 1, and from 2 on an error ends the walk; it
      // also keeps `2 - first` from wrapping.
      if (first >= 2) return EFI_INVALID_PARAMETER;
      *blockSize = 4;
      *blockCount = 2 - first;
      return EFI_SUCCESS;
    };
  }

  std::vector<FirmwareFile> files{
      {"6A3BC7A2-5C4E-4E51-9AE3-0F2E5A7D11C4"_guid, u"Logo", {'r', 'a', 'w'}, {'w', 'h', 'o', 'l', 'e'}},
      {"0C1E55B9-7B43-4F0A-8D61-4CF3A7E2B820"_guid, u"", {'s', 'e', 'c', 'o', 'n', 'd'}, {'2'}}};
  char memory[9] = "volume!!";
};

/// How many devices of that kind came before it.
template <typename Protocol>
size_t NumberOf(EFI_HANDLE device) {
  // The protocol must already be installed on the device, or there is no index to dereference.
  return *IndexOf(HandlesWith(Protocol::kGuid), device);
}

TEST(Files, FirmwareVolumesDisksAndLoadersOpenByTheirNumbers) {
  host::UiHarness user;
  // Static, like the protocols below, because the test installs them without removing them, and
  // the handles keep pointing at them after it returns.
  static FakeFirmwareVolume volume;
  EFI_HANDLE firmware = host::AddDevice(host::PciPath(0x1D));
  // The cast chooses which of the two bases is installed; both go onto the same handle.
  EXPECT_EQ(InstallProtocol(static_cast<EFI_FIRMWARE_VOLUME2_PROTOCOL&>(volume), &firmware), EFI_SUCCESS);
  EXPECT_EQ(InstallProtocol(static_cast<EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL&>(volume), &firmware), EFI_SUCCESS);

  static const char kDisk[] = "0123456789abcdef";
  // `LastBlock` is an address and not a count: blocks 0 and 1 of 8 bytes make the 16 characters of
  // `kDisk`.
  static EFI_BLOCK_IO_MEDIA media{.MediaPresent = true, .BlockSize = 8, .LastBlock = 1};
  static EFI_BLOCK_IO_PROTOCOL blocks{.Media = &media};
  static EFI_DISK_IO_PROTOCOL disk{
      .ReadDisk = [](EFI_DISK_IO_PROTOCOL*, uint32_t, uint64_t offset, size_t size, void* data) EFIAPI -> EFI_STATUS {
        if (offset + size > sizeof kDisk - 1) return EFI_INVALID_PARAMETER;
        std::copy_n(kDisk + offset, size, static_cast<char*>(data));
        return EFI_SUCCESS;
      }};
  EFI_HANDLE drive = host::AddDevice(host::PciPath(0x1E));
  EXPECT_EQ(InstallProtocol(blocks, &drive), EFI_SUCCESS);
  EXPECT_EQ(InstallProtocol(disk, &drive), EFI_SUCCESS);

  static EFI_LOAD_FILE_PROTOCOL loader{
      .LoadFile = [](EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, bool, size_t* size, void* data) EFIAPI {
        constexpr std::string_view kLoaded = "loaded";
        // The exchange stores the needed size in any case and then judges the old one. A first
        // call with size 0 learns 6 and fails, and a second with a buffer of 6 gets the data.
        if (std::exchange(*size, kLoaded.size()) < kLoaded.size()) return EFI_BUFFER_TOO_SMALL;
        std::copy(kLoaded.begin(), kLoaded.end(), static_cast<char*>(data));
        return EFI_SUCCESS;
      }};
  EFI_HANDLE network = host::AddDevice(host::PciPath(0x1F));
  EXPECT_EQ(InstallProtocol(loader, &network), EFI_SUCCESS);

  // The numbers are looked up, since other devices of the same kind may come first.
  const std::string fv = Format("fv%u:", NumberOf<EFI_FIRMWARE_VOLUME2_PROTOCOL>(firmware));
  const std::string b = Format("b%u:", NumberOf<EFI_BLOCK_IO_PROTOCOL>(drive));
  const std::string l = Format("l%u:", NumberOf<EFI_LOAD_FILE_PROTOCOL>(network));
  // Block paths take a hexadecimal offset and length. `C` is 12 and leaves "cdef"; `10` is 16,
  // exactly the end, and opens with nothing to read; `11` lies beyond it, and `8:9` would end at
  // 17, so both are refused. In firmware volumes `:19` reaches the raw section and `:0` the whole
  // file. A GUID may come with or without dashes, and the case of GUIDs and names does not matter.
  const std::pair<std::string, const char*> paths[] = {
      {fv + "6A3BC7A25C4E4E519AE30F2E5A7D11C4:19", "raw"},
      {fv + "\\6a3bc7a2-5c4e-4e51-9ae3-0f2e5a7d11c4:0", "whole"},
      {fv + "logo:19", "raw"},
      {fv + "0C1E55B9-7B43-4F0A-8D61-4CF3A7E2B820:19", "second"},
      {fv + "Nothing:19", "none"},
      {fv, "volume!!"},
      {"fv99:Logo", "none"},
      {b + "3:4", "3456"},
      {b + "C", "cdef"},
      {b, "0123456789abcdef"},
      {b + "10", ""},
      {b + "11", "none"},
      {b + "8:9", "none"},
      {l, "loaded"},
  };
  for (const auto& [name, contents] : paths) EXPECT_EQ(Contents(FsOpenPath(name)), contents) << name;
}

TEST(Files, ReadsReportWhatWasReallyRead) {
  host::Volume& stick = host::AddUsbStick();
  stick.files = {{u"\\a", {'a', 'b', 'c'}}};
  const auto file = UiFileOpen("file://a");
  EXPECT_TRUE(file->Skip(1));
  // From position 1 this sum wraps around to 0, so a check of the sum alone would let it pass.
  // Neither this nor the seek past the 3 bytes may move the position, hence "bc" below.
  EXPECT_FALSE(file->Skip(UINT64_MAX));
  EXPECT_FALSE(file->Seek(4));
  EXPECT_EQ(Contents(file), "bc");
  // Back to the start, so that bytes are left to read and the empty result can only come from the
  // pulled stick.
  EXPECT_TRUE(file->Seek(0));
  stick.pulled = true;
  EXPECT_EQ(Contents(file), "");
}

TEST(ImageCache, KeepsWhatDecodesAndTriesTheRestAgain) {
  host::UiHarness user;
  CImageCache& cache = CImageCache::GetInstance();
  const auto* fallback = cache.GetFallbackImage().Surface();
  const auto hand = Img::HandCursor;
  EXPECT_NE(cache.GetFirmwareImage({hand}).Surface(), fallback);
  // The same surface for both requests shows that the second came from the cache.
  EXPECT_EQ(cache.GetFirmwareImage({hand, {}}).Surface(), cache.GetFirmwareImage({hand}).Surface());
  EXPECT_EQ(cache.GetFirmwareImage({0xFFFE}).Surface(), fallback);

  auto picture = host::ReadFile(BUILD_FOLDER "/resources/drop_button.png");
  host::Volume& stick = host::AddUsbStick();
  // Half a PNG cannot be decoded. The fallback given for it must not be kept under that name, or
  // the whole picture stored next would never show.
  stick.files[u"\\a.png"] = {picture.begin(), picture.begin() + picture.size() / 2};
  EXPECT_EQ(cache.GetImageByName("file://a.png").Surface(), fallback);
  stick.files[u"\\a.png"] = picture;
  EXPECT_NE(cache.GetImageByName("file://a.png").Surface(), fallback);
  // With the stick gone the picture can only come from the cache.
  stick.pulled = true;
  EXPECT_NE(cache.GetImageByName("file://a.png").Surface(), fallback);

  const uint32_t pixels[] = {1, 2, 3};
  // Held across the next decode, to show that a later buffer does not overwrite the pixels of an
  // earlier bitmap.
  const kit::Bitmap older = cache.DecodeBuffer(BytesOf(pixels), 2, 1, {});
  EXPECT_EQ(cache.DecodeBuffer(BytesOf(pixels[2]), 2, 1, {}).Pixels()[0], 3U);
  EXPECT_EQ(older.Pixels()[1], 2U);
  // 2^60 pixels are far more than the three supplied, and their count does not fit in 32 bits.
  EXPECT_EQ(cache.DecodeBuffer(BytesOf(pixels), 1 << 30, 1 << 30, {}).Surface(), fallback);
}

}  // namespace
}  // namespace ui
