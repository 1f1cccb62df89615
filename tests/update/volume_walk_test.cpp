#include "update/flash/volume_walk.h"

#include <gtest/gtest.h>

#include "platform/algorithm.h"
#include "platform/protocol.h"
#include "tests/support/board/firmware_images.h"

namespace {

using host::Blob;
using host::FfsFile;
using host::FirmwareVolume;
using host::Section;

constexpr EFI_GUID kWanted = "11111111-2222-3333-4444-555555555555"_guid;
constexpr EFI_GUID kOther = "99999999-2222-3333-4444-555555555555"_guid;
constexpr EFI_GUID kCrc32Encoding = "FC1BCDB0-7D31-49AA-936A-A4600D9DD083"_guid;
const Blob kCode = {'M', 'Z', 1, 2, 3};
const Blob kCodeSection = Section(EFI_SECTION_PE32, kCode);

Blob Driver(const std::vector<Blob>& sections) { return FfsFile(kWanted, EFI_FV_FILETYPE_DRIVER, sections); }
Blob Holding(const Blob& section) { return FirmwareVolume({Driver({section})}); }
Blob Joined(const Blob& first, const Blob& second) { return ByteWriter().Append(first).Append(second).Take(); }

Blob Stored(const Blob& stream) {
  return Section(EFI_SECTION_COMPRESSION, ByteWriter().U32(stream.size()).U8(0).Append(stream).Take());
}

Blob Guided(const EFI_GUID& encoding, const Blob& stream) {
  return Section(EFI_SECTION_GUID_DEFINED, ByteWriter().Write(encoding).U16(24).U16(0).Append(stream).Take());
}

Blob Nested(const Blob& volume, Blob (*wrap)(const Blob&) = Stored) {
  const Blob section = wrap(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume));
  return FirmwareVolume({FfsFile(kOther, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, {section})});
}

template <typename T>
Blob Patched(Blob blob, size_t offset, T value) {
  WriteAt(blob, offset, value);
  return blob;
}

std::optional<Blob> CodeIn(const Blob& image) {
  update::VolumeWalk walk;
  const auto found = walk.FindFfsFileSection(image, kWanted, EFI_SECTION_PE32);
  return found ? std::optional(ToVector(*found)) : std::nullopt;
}

void InstallExtractor(const EFI_GUID& encoding) {
  static EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL extractor{
      [](auto*, const void* section, void** data, size_t* size, uint32_t*) EFIAPI {
        const Bytes stream = BytesAt(section, NumberIn(BytesAt(section, 3))).subspan(24);
        *data = AllocateCopyPool(stream);
        *size = stream.size();
        return EFI_SUCCESS;
      }};
  EXPECT_EQ(InstallProtocol(encoding, &extractor), EFI_SUCCESS);
}

struct Case {
  const char* what;
  Blob image;
};

TEST(VolumeWalk, FindsTheSectionHoweverItIsWrapped) {
  InstallExtractor(kCrc32Encoding);
  const Blob plain = Holding(kCodeSection);
  const Blob odd = FfsFile(kOther, EFI_FV_FILETYPE_DRIVER, {Section(EFI_SECTION_PE32, {9})});
  const Blob largeSection = ByteWriter().U32(0x10FFFFFF).U32(8 + kCode.size()).Append(kCode).Take();
  const Blob largeFile =
      ByteWriter()
          .Write(EFI_FFS_FILE_HEADER{kWanted, 0, EFI_FV_FILETYPE_DRIVER, FFS_ATTRIB_LARGE_FILE, 0, 0xF8})
          .U64(32 + largeSection.size())
          .Append(largeSection)
          .Take();
  const Blob extended =
      Patched(Patched(FirmwareVolume({Driver({kCodeSection})}, 92), 48, uint16_t{72}), 52, uint16_t{72});

  const Case cases[] = {
      {"after a file and a section of odd sizes",
       FirmwareVolume({odd, Driver({Section(EFI_SECTION_RAW, {1}), kCodeSection})})},
      {"after a block that is no volume", Joined(Blob(4096), plain)},
      {"in the second volume", Joined(FirmwareVolume({odd}), plain)},
      {"longer volume header", FirmwareVolume({Driver({kCodeSection})}, 84)},
      {"extended volume header", Patched(extended, 72 + 16, uint32_t{20})},
      {"large file and section", FirmwareVolume({largeFile})},
      {"GUID-defined section", Holding(Guided(kCrc32Encoding, kCodeSection))},
      {"volume in an LZMA section", Nested(plain, host::LzmaSection)},
      {"after a section that does not unpack",
       FirmwareVolume({Driver({Patched(Stored(Blob(20, 0xEE)), 8, uint8_t{2}), kCodeSection})})},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeIn(c.image), kCode) << c.what;
}

TEST(VolumeWalk, EndsOnWhatIsMalformed) {
  InstallExtractor(kOther);
  constexpr size_t kFileSize = 72 + 20, kSectionSize = 72 + 24;
  const Blob plain = Holding(kCodeSection);
  Blob deepSections = kCodeSection, deepVolumes = plain;
  for (int i = 0; i < 50; ++i) {
    deepSections = Stored(deepSections);
    deepVolumes = Nested(deepVolumes);
  }

  std::vector<Blob> manySections(1000, Stored({}));
  manySections.push_back(kCodeSection);

  const Case cases[] = {
      {"empty", {}},
      {"volume off the 4 KiB grid", Joined(Blob(2048), plain)},
      {"volume of length 0", Patched(plain, 32, uint64_t{0})},
      {"volume longer than the image", Patched(plain, 32, UINT64_MAX)},
      {"file of size 0", Patched(plain, kFileSize, uint16_t{0})},
      {"file longer than its volume", Patched(plain, kFileSize, uint16_t{5000})},
      {"erased file", Patched(plain, kFileSize + 3, uint8_t{0xFF})},
      {"raw file", FirmwareVolume({FfsFile(kWanted, EFI_FV_FILETYPE_RAW, {kCodeSection})})},
      {"section of size 0", Patched(plain, kSectionSize, uint16_t{0})},
      {"section longer than its file", Patched(plain, kSectionSize, uint16_t{100})},
      {"LZMA that claims 4 GiB", Holding(Patched(host::LzmaSection(kCodeSection), 14, UINT32_MAX))},
      {"section that names an unrelated protocol", Holding(Guided(kOther, kCodeSection))},
      {"sections nested without end", Holding(deepSections)},
      {"volumes nested without end", deepVolumes},
      {"one section after another to unpack", FirmwareVolume({Driver(manySections)})},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeIn(c.image), std::nullopt) << c.what;
}

}  // namespace
