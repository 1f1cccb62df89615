// The one string package of a test image: English, its texts numbered from 2 in the order given.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"

inline std::vector<uint8_t> EnglishStringPackage(std::span<const std::u16string_view> texts) {
  constexpr uint32_t kHeaderSize = 52;
  constexpr uint8_t kTextBlock = 0x14, kEndBlock = 0;
  ByteWriter out;
  out.U32(0).U32(kHeaderSize).U32(kHeaderSize).Zeros(32).U16(1).Text("en-US");
  out.U8(kTextBlock).Text(u"English");
  for (const std::u16string_view text : texts) out.U8(kTextBlock).Text(text);
  out.U8(kEndBlock);
  out.Patch(0, EFI_HII_PACKAGE_HEADER{static_cast<uint32_t>(out.Size()), EFI_HII_PACKAGE_STRINGS});
  return out.Take();
}
