#pragma once

#include <array>

#include "platform/uefi/base.h"

using Sha256Digest = std::array<uint8_t, 32>;

struct PLATFORM_HASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5F87BA17-957D-433D-9E15-C0E7C8798899"_guid;
  static constexpr EFI_GUID kSha256 = "51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"_guid;

  void* Reserved[2];
  /// One digest over `count` pieces.
  EFI_STATUS(EFIAPI* Hash)
  (PLATFORM_HASH_PROTOCOL*, const EFI_GUID* algorithm, size_t count, const uint8_t* const* pieces, const size_t* sizes,
   uint8_t* digest);
};
