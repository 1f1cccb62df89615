// Finds a file, or a section of one, in a firmware image that lies in memory and has not been verified.
#pragma once

#include "platform/memory.h"

namespace update {

/// What a walk finds points into the image, or into something that it unpacked and keeps for as long as it lives.
class VolumeWalk {
 public:
  struct FfsFile {
    uint8_t type = 0;
    Bytes data;
  };

  /// Searches each volume that starts at a multiple of 4 KiB, and the volumes nested in it.
  std::optional<FfsFile> FindFfsFile(Bytes image, const EFI_GUID& name);

  /// What follows the header of the file's first section of that type, also inside compressed and GUID-defined ones.
  std::optional<Bytes> FindFfsFileSection(Bytes image, const EFI_GUID& name, uint8_t type);

 private:
  struct Section;

  static constexpr int kDeepestNesting = 8;
  static constexpr size_t kMostUnpackedBytes = 128 << 20;
  /// Each costs time and memory however little it yields, and an image has room for millions.
  static constexpr int kMostUnpackings = 256;

  std::optional<FfsFile> SearchVolume(Bytes volume, const EFI_GUID& name);
  std::optional<Bytes> SearchSections(Bytes stream, uint8_t type);
  std::optional<Bytes> ExtractGuidedSection(const Section& section);
  std::optional<Bytes> ExtractCompressedSection(const Section& section);
  std::optional<Bytes> DecompressStandard(Bytes source);
  std::optional<Bytes> DecompressLzma(Bytes source);
  /// Room that stays with the walk; nothing when the image asks for more than any real one does.
  std::optional<MutableBytes> Reserve(size_t size);

  std::vector<Buffer> unpacked_;
  size_t allowance_ = kMostUnpackedBytes;
  int unpackings_ = 0;
  int depth_ = 0;
};

}  // namespace update
