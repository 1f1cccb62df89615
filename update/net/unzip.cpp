#include "update/net/unzip.h"

#include <zlib.h>

#include "platform/text.h"
#include "update/net/growing_buffer.h"
#include "update/net/log.h"

namespace update {
namespace {

#pragma pack(push, 1)
struct ZipLocalHeader {
  uint32_t signature;
  uint16_t versionNeeded, flags, method, time, date;
  uint32_t crc, compressedSize, size;
  uint16_t nameLength, extraLength;
};
#pragma pack(pop)
static_assert(sizeof(ZipLocalHeader) == 30);

constexpr size_t kLongestName = 255;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kEncrypted = 1 << 0, kSizesFollowData = 1 << 3;
/// A size that says to look for the real one in a zip64 extra field.
constexpr uint32_t kSizeElsewhere = UINT32_MAX;

/// What the local header alone does not describe: another method, a cipher, sizes given only after the data.
bool CanInflate(const ZipLocalHeader& header) {
  if (header.method == kDeflated && (header.flags & (kEncrypted | kSizesFollowData)) == 0 &&
      header.compressedSize != kSizeElsewhere && header.size != kSizeElsewhere)
    return true;
  return Dropped("Zip entry not supported: method %d, flags %x\n", header.method, header.flags);
}

bool IsUsableName(Bytes name) {
  return !name.empty() && name.size() <= kLongestName &&
         std::none_of(name.begin(), name.end(), [](uint8_t c) { return c < ' '; });
}

int WindowBits(DeflateWrapper wrapper) {
  constexpr int kGzipHeader = 16;
  switch (wrapper) {
    case DeflateWrapper::None: return -MAX_WBITS;
    case DeflateWrapper::Zlib: return MAX_WBITS;
    case DeflateWrapper::Gzip: return MAX_WBITS + kGzipHeader;
  }
  return MAX_WBITS;
}

}  // namespace

EFI_STATUS Inflate(Bytes in, DeflateWrapper wrapper, size_t limit, size_t expected, Buffer& out) {
  z_stream stream{};
  if (inflateInit2(&stream, WindowBits(wrapper)) != Z_OK) return EFI_OUT_OF_RESOURCES;
  const OnExit end([&] { inflateEnd(&stream); });
  stream.next_in = const_cast<uint8_t*>(in.data());
  stream.avail_in = in.size();

  // One byte beyond the limit tells a stream that goes on from one that ends exactly there.
  GrowingBuffer inflated(limit + 1, std::min(limit, expected) + 1);
  for (;;) {
    MutableBytes room;
    RETURN_IF_ERROR(inflated.Room(room));
    stream.next_out = room.data();
    stream.avail_out = room.size();
    const int result = inflate(&stream, Z_NO_FLUSH);
    inflated.Filled(room.size() - stream.avail_out);
    if (result == Z_STREAM_END) break;
    // Without room left the stream wants more of it; with room, it wants input that is not there.
    const bool wantsRoom = (result == Z_OK || result == Z_BUF_ERROR) && stream.avail_out == 0;
    if (!wantsRoom && (result != Z_OK || stream.avail_in == 0)) return EFI_CRC_ERROR;
  }
  if (inflated.size() > limit) return EFI_BAD_BUFFER_SIZE;
  out = inflated.Take();
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS UnzipFirstEntry(Bytes archive, std::u16string& name, Buffer& contents) {
  DebugPrint("Unzip ROM \n");
  ByteReader in(archive);
  const auto header = in.Read<ZipLocalHeader>();
  if (!header) return EFI_CRC_ERROR;
  if (!CanInflate(*header)) return EFI_UNSUPPORTED;
  if (header->size == 0 || header->size > kLargestDownload) return EFI_CRC_ERROR;
  const auto entryName = in.Take(header->nameLength);
  if (!entryName || !IsUsableName(*entryName) || !in.Skip(header->extraLength)) return EFI_CRC_ERROR;
  DebugPrint(" read Zip File C8outFileName = %a\n", AsciiIn(*entryName));
  const auto compressed = in.Take(header->compressedSize);
  if (!compressed) return EFI_CRC_ERROR;

  Buffer inflated;
  DebugPrint("puff \n");
  const EFI_STATUS status = Inflate(*compressed, DeflateWrapper::None, header->size, header->size, inflated);
  DebugPrint("puff2 \n");
  if (status == EFI_OUT_OF_RESOURCES) return status;
  if (EFI_ERROR(status) || inflated.size() != header->size) return EFI_CRC_ERROR;

  const uint32_t expected = header->crc;
  uint32_t computed = 0;
  RETURN_IF_ERROR(gBS->CalculateCrc32(inflated.data(), inflated.size(), &computed));
  if (computed != expected) {
    DebugPrint("Check CRC32 error: %x != %x\n", expected, computed);
    return EFI_CRC_ERROR;
  }
  DebugPrint("Check CRC32 ok!!\nUnzip ROM2 \n");
  name = Widen(AsciiIn(*entryName));
  contents = std::move(inflated);
  DebugPrint("Unzip outputBuffer = %lx, 10h = %lx\n", contents.data(), ReadAt<uint64_t>(contents, 0x10).value_or(0));
  DebugPrint("Unzip outputBufferSize = %x, HTTPptr->RomSize = %d\n", contents.size(), contents.size());
  DebugPrint("HTTPptr->outFileName = %s, outFileName = %s\n", name, name);
  return EFI_SUCCESS;
}

}  // namespace update
