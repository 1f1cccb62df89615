#pragma once

#include <string>

#include "platform/memory.h"

namespace update {

/// Four times the flash chip: whatever claims to be larger is no firmware, and gets no memory.
inline constexpr size_t kLargestDownload = 64 << 20;

/// How a deflate stream is wrapped.
enum class DeflateWrapper : uint8_t { None, Zlib, Gzip };

/// Inflates a whole stream into at most `limit` bytes, in a buffer first made for `expected` of them. EFI_CRC_ERROR
/// for a damaged or cut stream, and EFI_BAD_BUFFER_SIZE for one that would grow beyond the limit.
[[nodiscard]] EFI_STATUS Inflate(Bytes in, DeflateWrapper wrapper, size_t limit, size_t expected, Buffer& out);

/// Inflates the first entry of a zip archive, going by its local header alone. EFI_CRC_ERROR for any damage, and
/// EFI_UNSUPPORTED for an entry that is not deflated, is encrypted, or gives its sizes elsewhere than in that header.
[[nodiscard]] EFI_STATUS UnzipFirstEntry(Bytes archive, std::u16string& name, Buffer& contents);

}  // namespace update
