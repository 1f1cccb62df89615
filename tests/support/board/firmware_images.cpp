/*
 * Builds flash images from the inside out: sections go into files, files into a volume, and the
 * volume into a signed capsule, each step taking and returning plain bytes. Compression and
 * signing run as shell commands, so they need xz and Python on the machine. The fake chip keeps
 * its slots in one array that begins at the first slot's address, and its public fields make later
 * writes fail. What would boot is found by the board's own slot code, so it follows whatever the
 * writes left behind.
 */
#include "tests/support/board/firmware_images.h"

#include <fstream>

#include "platform/algorithm.h"
#include "platform/debug.h"
#include "tests/host/host.h"

namespace host {
namespace {

void PadTo(ByteWriter& out, size_t alignment, uint8_t filler) {
  while (out.Size() % alignment != 0) out.U8(filler);
}

/// Runs a command in a fresh folder that holds the file "in", and gives the file "out" that it leaves.
Blob Filter(const Blob& input, const std::string& command) {
  // `mkdtemp` replaces the X's in place, so this string becomes the real folder name.
  std::string folder = std::filesystem::temp_directory_path() / "firmware-XXXXXX";
  ASSERT(mkdtemp(folder.data()));
  std::ofstream(folder + "/in").write(reinterpret_cast<const char*>(input.data()), std::ssize(input));
  ASSERT(std::system(("cd '" + folder + "' && " + command).c_str()) == 0);
  const Blob output = ReadFile(folder + "/out");
  std::filesystem::remove_all(folder);
  return output;
}

}  // namespace

Blob Section(uint8_t type, const Blob& body) {
  // The size fills the low 24 bits and counts the 4-byte header: 16 bytes of type 0x19 give
  // 0x19000014. A body near 16 MiB would spill into the type.
  return ByteWriter().U32((sizeof(EFI_COMMON_SECTION_HEADER) + body.size()) | type << 24).Append(body).Take();
}

Blob LzmaSection(const Blob& stream) {
  constexpr uint8_t kCustomCompression = 2;
  constexpr size_t kSizeField = 5;
  Blob packed = Filter(stream, "xz --format=lzma --stdout in > out");
  // xz marks the unpacked size as unknown in the .lzma header, so the real one is written over it.
  WriteAt(packed, kSizeField, uint64_t{stream.size()});
  return Section(EFI_SECTION_COMPRESSION, ByteWriter().U32(stream.size()).U8(kCustomCompression).Append(packed).Take());
}

Blob FfsFile(const EFI_GUID& name, uint8_t type, const std::vector<Blob>& sections) {
  ByteWriter body;
  for (const Blob& section : sections) {
    // Pads before a section and not after the last, so the file's size ends with its data.
    PadTo(body, 4, 0);
    body.Append(section);
  }
  const uint32_t size = sizeof(EFI_FFS_FILE_HEADER) + body.Size();
  return ByteWriter()
      .Write(EFI_FFS_FILE_HEADER{.Name = name, .Type = type, .Size = size, .State = 0xF8})
      .Append(body.View())
      .Take();
}

Blob FirmwareVolume(const std::vector<Blob>& files, uint16_t headerLength) {
  using Header = EFI_FIRMWARE_VOLUME_HEADER;
  ByteWriter out;
  // `headerLength` must not be less than the header's size, or the unsigned subtraction wraps.
  out.Write(Header{.Signature = Header::kSignature, .HeaderLength = headerLength}).Zeros(headerLength - sizeof(Header));
  for (const Blob& file : files) {
    PadTo(out, 8, 0xFF);
    out.Append(file);
  }
  PadTo(out, board::kFlashBlockSize, 0xFF);
  // The length counts the final padding, so it is known only now.
  out.Patch(offsetof(Header, FvLength), uint64_t{out.Size()});
  return out.Take();
}

Blob SignedCapsule(const Blob& volume, const CapsuleOrder& order) {
  constexpr const char* kTool = "/usr/bin/python3 -B '" SOURCE_FOLDER "/tools/capsule.py'";
  const char* key = order.foreignKey ? BUILD_FOLDER "/foreign-key.pem" : UPDATE_KEY;
  return Filter(volume, Format("%a new-key '%a' && %a sign '%a' '%a' %a 01/02/2020 in out", kTool, key, kTool, key,
                               order.model, order.version));
}

FakeFlashChip::FakeFlashChip(const Blob& running) {
  // The header has the first block to itself and the volume starts at the second. The other slot
  // stays 0xFF, as erased.
  WriteAt(cells_, 0, board::MakeSlotHeader(running, 1));
  CopyBytes(MutableBytes(cells_).subspan(board::kFlashBlockSize), running);
}

Bytes FakeFlashChip::Read(uint64_t address, size_t size) const {
  return Slice(Bytes(cells_), address - board::kSlotAddresses[0], size).value();
}

bool FakeFlashChip::WriteBlock(uint64_t address, Bytes data) {
  if (readOnly) return false;
  // With 2, two writes pass and the third is cut. The counter then wraps, but `readOnly` already
  // stops later writes.
  if (writesBeforePowerCut && (*writesBeforePowerCut)-- == 0) {
    readOnly = true;
    data = data.first(data.size() / 2);
  }
  ASSERT(address % board::kFlashBlockSize == 0);
  const auto block = Slice(MutableBytes(cells_), address - board::kSlotAddresses[0], board::kFlashBlockSize).value();
  // Erases the whole block first, so a short or cut write leaves 0xFF after its data.
  std::fill(block.begin(), block.end(), 0xFF);
  CopyBytes(block, data);
  if (stuckAddress) cells_[*stuckAddress - board::kSlotAddresses[0]] = 0;
  return !readOnly;
}

Blob FakeFlashChip::BootVolume() const {
  const auto slot = board::FindActiveSlot(*this);
  return slot ? ToVector(slot->volume) : Blob();
}

}  // namespace host
