// The hexadecimal forms that values take in HII configuration strings.
#pragma once

#include <string>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

/// "GUID=...&NAME=...&PATH=...", which names one storage of one driver.
std::u16string ConfigHeader(const EFI_GUID& guid, std::u16string_view name, Bytes devicePath);

/// Without leading zeros.
std::u16string LowerHex(uint64_t number);
/// The bytes in their order.
std::u16string BytesToHexLower(Bytes bytes);
/// Four digits for each character.
std::u16string StringToHexLower(std::u16string_view text);
std::u16string StringToHexUpper(std::u16string_view text);
/// The bytes as one little-endian number, in upper case.
std::u16string NumberBufferToHex(Bytes bytes);

// The readers take the leading digits of the text and fill all of `out`: what the digits lack is zero, and what does
// not fit is dropped.

/// One little-endian number.
void HexToNumberBuffer(std::u16string_view text, MutableBytes out);
/// A 16-bit character for each four digits.
void HexToByteBuffer(std::u16string_view text, MutableBytes out);
