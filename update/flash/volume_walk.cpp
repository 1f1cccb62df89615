#include "update/flash/volume_walk.h"

#include <LzmaDec.h>

#include "platform/algorithm.h"
#include "platform/protocol.h"
#include "platform/uefi/firmware_volume.h"

namespace update {
namespace {

constexpr size_t kVolumeAlignment = 0x1000;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;
/// Enough for the decoder's tables with the usual settings; a header can ask for megabytes.
constexpr size_t kLzmaScratchSize = 64 << 10;

/// A section names the protocol that is to be called for it. An unverified image may not name just any protocol, so
/// only the encodings that the platform standard and its tools define are followed.
constexpr EFI_GUID kSectionEncodings[] = {
    "FC1BCDB0-7D31-49AA-936A-A4600D9DD083"_guid,  // CRC-32
    "EE4E5898-3914-4259-9D6E-DC7BD79403CF"_guid,  // LZMA
    "D42AE6BD-1352-4BFB-909A-CA72A6EAE889"_guid,  // LZMA with the x86 filter
    "A31280AD-481E-41B6-95E8-127F4C984779"_guid,  // The standard compression, with a larger window
    "3D532050-5CDA-4FD0-879E-0F7F630D5AFB"_guid,  // Brotli
};

/// Takes the record that began at `start` and is `size` bytes long: gives what is left of it, and moves on to the next.
std::optional<Bytes> TakeRecord(ByteReader& in, size_t start, std::optional<uint64_t> size, size_t alignment) {
  const size_t headerSize = in.Position() - start;
  if (!size || *size < headerSize) return std::nullopt;
  const auto body = in.Take(*size - headerSize);
  in.Skip(std::min(AlignUp(in.Position(), alignment) - in.Position(), in.Remaining()));
  return body;
}

std::optional<size_t> FirstFileOffset(Bytes volume) {
  const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(volume);
  if (!header || header->HeaderLength < sizeof *header) return std::nullopt;
  if (header->ExtHeaderOffset == 0) return AlignUp(header->HeaderLength, kFileAlignment);

  const auto extension = ReadAt<EFI_FIRMWARE_VOLUME_EXT_HEADER>(volume, header->ExtHeaderOffset);
  if (!extension) return std::nullopt;
  return AlignUp(size_t{header->ExtHeaderOffset} + extension->ExtHeaderSize, kFileAlignment);
}

}  // namespace

struct VolumeWalk::Section {
  Bytes whole;
  Bytes body;
};

std::optional<VolumeWalk::FfsFile> VolumeWalk::FindFfsFile(Bytes image, const EFI_GUID& name) {
  const ScopedValue nested(depth_, depth_ + 1);
  if (depth_ > kDeepestNesting) return std::nullopt;

  ByteReader in(image);
  while (const auto header = in.Peek<EFI_FIRMWARE_VOLUME_HEADER>()) {
    if (header->Signature != EFI_FIRMWARE_VOLUME_HEADER::kSignature) {
      if (!in.Skip(kVolumeAlignment)) break;
      continue;
    }
    const auto volume = in.Take(header->FvLength);
    if (!volume || volume->size() < sizeof *header) break;
    if (const auto file = SearchVolume(*volume, name)) return file;
  }
  return std::nullopt;
}

std::optional<Bytes> VolumeWalk::FindFfsFileSection(Bytes image, const EFI_GUID& name, uint8_t type) {
  const auto file = FindFfsFile(image, name);
  if (!file || file->type == EFI_FV_FILETYPE_RAW || file->type == EFI_FV_FILETYPE_FFS_PAD) return std::nullopt;
  return SearchSections(file->data, type);
}

std::optional<VolumeWalk::FfsFile> VolumeWalk::SearchVolume(Bytes volume, const EFI_GUID& name) {
  ByteReader in(volume);
  const auto first = FirstFileOffset(volume);
  if (!first || !in.Seek(*first)) return std::nullopt;

  while (const auto header = in.Read<EFI_FFS_FILE_HEADER>()) {
    if (header->State == EFI_FFS_FILE_HEADER::kErased) break;
    const size_t start = in.Position() - sizeof *header;
    const auto size = header->Attributes & FFS_ATTRIB_LARGE_FILE ? in.U64() : std::optional(uint64_t{header->Size});
    const auto data = TakeRecord(in, start, size, kFileAlignment);
    if (!data) break;

    if (header->Name == name) return FfsFile{header->Type, *data};
    if (header->Type != EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) continue;
    const auto inner = SearchSections(*data, EFI_SECTION_FIRMWARE_VOLUME_IMAGE);
    if (const auto file = inner ? FindFfsFile(*inner, name) : std::nullopt) return file;
  }
  return std::nullopt;
}

std::optional<Bytes> VolumeWalk::SearchSections(Bytes stream, uint8_t type) {
  const ScopedValue nested(depth_, depth_ + 1);
  if (depth_ > kDeepestNesting) return std::nullopt;

  ByteReader in(stream);
  while (const auto header = in.Read<EFI_COMMON_SECTION_HEADER>()) {
    const size_t start = in.Position() - sizeof *header;
    const auto size = header->Size == header->kLarge ? in.U32() : std::optional(uint32_t{header->Size});
    const auto body = TakeRecord(in, start, size, kSectionAlignment);
    if (!body || header->Type == type) return body;
    if (header->Type != EFI_SECTION_GUID_DEFINED && header->Type != EFI_SECTION_COMPRESSION) continue;
    if (++unpackings_ > kMostUnpackings) break;

    const Section section{stream.subspan(start, *size), *body};
    if (header->Type == EFI_SECTION_GUID_DEFINED) {
      if (const auto inner = ExtractGuidedSection(section)) return SearchSections(*inner, type);
    } else {
      const auto inner = ExtractCompressedSection(section);
      if (const auto found = inner ? SearchSections(*inner, type) : std::nullopt) return found;
    }
  }
  return std::nullopt;
}

std::optional<Bytes> VolumeWalk::ExtractGuidedSection(const Section& section) {
  const auto header = ReadAt<EFI_GUID_DEFINED_SECTION>(section.body);
  if (!header || header->DataOffset > section.whole.size()) return std::nullopt;
  if (!Contains(kSectionEncodings, header->SectionDefinitionGuid) || allowance_ == 0) return std::nullopt;

  auto* extractor = Locate<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(header->SectionDefinitionGuid);
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  if (!extractor ||
      EFI_ERROR(extractor->ExtractSection(extractor, section.whole.data(), &data, &size, &authentication)))
    return std::nullopt;
  allowance_ -= std::min(allowance_, size);
  return unpacked_.emplace_back(Buffer::Adopt(data, size));
}

std::optional<Bytes> VolumeWalk::ExtractCompressedSection(const Section& section) {
  ByteReader in(section.body);
  const auto header = in.Read<EFI_COMPRESSION_SECTION>();
  if (!header || in.Remaining() > UINT32_MAX) return std::nullopt;
  switch (header->CompressionType) {
    case EFI_COMPRESSION_SECTION::kNotCompressed: return in.Rest();
    case EFI_COMPRESSION_SECTION::kStandard: return DecompressStandard(in.Rest());
    default: return DecompressLzma(in.Rest());
  }
}

std::optional<Bytes> VolumeWalk::DecompressStandard(Bytes source) {
  auto* decompressor = Locate<EFI_DECOMPRESS_PROTOCOL>();
  uint32_t targetSize = 0;
  uint32_t scratchSize = 0;
  if (!decompressor ||
      EFI_ERROR(decompressor->GetInfo(decompressor, source.data(), source.size(), &targetSize, &scratchSize)))
    return std::nullopt;

  const auto target = Reserve(targetSize);
  auto scratch = Buffer::Allocate(scratchSize);
  if (!target || !scratch) return std::nullopt;
  const EFI_STATUS status = decompressor->Decompress(decompressor, source.data(), source.size(), target->data(),
                                                     targetSize, scratch->data(), scratchSize);
  return EFI_ERROR(status) ? std::nullopt : target;
}

std::optional<Bytes> VolumeWalk::DecompressLzma(Bytes source) {
  static constexpr ISzAlloc kPool = {
      [](ISzAllocPtr, size_t size) { return size <= kLzmaScratchSize ? AllocateZeroPool(size) : nullptr; },
      // Freeing a block of the pool does not fail for one that it handed out.
      [](ISzAllocPtr, void* block) { (void)FreeAndNull(block); }};
  ByteReader in(source);
  const auto properties = in.Take(LZMA_PROPS_SIZE);
  const auto size = in.U64();
  if (!properties || !size || in.AtEnd()) return std::nullopt;
  const auto target = Reserve(static_cast<uint32_t>(*size));
  if (!target) return std::nullopt;

  SizeT produced = target->size();
  SizeT consumed = in.Remaining();
  ELzmaStatus state{};
  const SRes result = LzmaDecode(target->data(), &produced, in.Rest().data(), &consumed, properties->data(),
                                 LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &state, &kPool);
  return result == SZ_OK && produced == target->size() ? target : std::nullopt;
}

std::optional<MutableBytes> VolumeWalk::Reserve(size_t size) {
  auto block = size != 0 && size <= allowance_ ? Buffer::Allocate(size) : std::nullopt;
  if (!block) return std::nullopt;
  allowance_ -= size;
  return unpacked_.emplace_back(std::move(*block));
}

}  // namespace update
