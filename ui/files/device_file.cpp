#include "ui/files/device_file.h"

#include "platform/device_path.h"
#include "platform/file.h"
#include "platform/firmware_file.h"
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace ui {
namespace {

using FilePtr = std::unique_ptr<UI_FILE>;

/// A file that a function reads, which owns whatever it needs for that.
template <typename Reader>
FilePtr MakeFile(uint64_t size, Reader reader) {
  class File : public UI_FILE {
   public:
    File(uint64_t size, Reader reader) : UI_FILE(size), reader_(std::move(reader)) {}

   private:
    size_t ReadAt(uint64_t position, MutableBytes buffer) override { return reader_(position, buffer); }
    Reader reader_;
  };
  return std::make_unique<File>(size, std::move(reader));
}

/// Empty when it cannot be read.
Buffer InfoOf(const File& file, const EFI_GUID& type) {
  Buffer info;
  if (file)
    // An empty buffer is what a failed fetch leaves, and the caller takes it for none.
    (void)FetchSized(info,
                     [&](size_t* size, void* data) { return file.Get()->GetInfo(file.Get(), &type, size, data); });
  return info;
}

bool HasLabel(EFI_HANDLE volume, std::string_view start) {
  constexpr size_t kLabelAt = offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel);
  const Buffer info = InfoOf(File::Root(volume), EFI_FILE_SYSTEM_INFO::kGuid);
  if (info.size() < kLabelAt) return false;
  const std::u16string label = TextIn(Bytes(info).subspan(kLabelAt));
  return start.size() <= label.size() &&
         std::equal(start.begin(), start.end(), label.begin(),
                    [](char wanted, char16_t c) { return c == wanted || (wanted == '_' && c == ' '); });
}

FilePtr FsOpenVolumeFile(EFI_HANDLE volume, std::string_view path) {
  const File root = File::Root(volume);
  File file = root ? root.Open(path.empty() ? u"\\" : Widen(path)) : File();
  const auto size = ReadAt<uint64_t>(InfoOf(file, EFI_FILE_INFO::kGuid), offsetof(EFI_FILE_INFO, FileSize));
  if (!size) return nullptr;
  return MakeFile(*size, [file = std::move(file)](uint64_t position, MutableBytes buffer) -> size_t {
    size_t count = buffer.size();
    if (EFI_ERROR(file.Get()->SetPosition(file.Get(), position))) return 0;
    return EFI_ERROR(file.Get()->Read(file.Get(), &count, buffer.data())) ? 0 : count;
  });
}

std::optional<uint64_t> TakeHexField(std::string_view& fields) {
  const auto digits = NextField(fields, ':');
  return digits.empty() ? 0 : ParseNumber(Widen(digits), 16);
}

struct Range {
  uint64_t start, length;
};

/// "START[:LENGTH]" within `size`. No length, or 0, means all the rest.
std::optional<Range> ParseRange(std::string_view fields, uint64_t size) {
  const auto start = TakeHexField(fields), length = TakeHexField(fields);
  if (!start || !length || *start > size || *length > size - *start) return std::nullopt;
  return Range{*start, *length ? *length : size - *start};
}

FilePtr OpenMemory(std::optional<Range> range) {
  if (!range) return nullptr;
  return MakeFile(range->length, [start = range->start](uint64_t position, MutableBytes buffer) {
    return CopyBytes(buffer, hardware::PhysicalMemory(start + position, buffer.size()));
  });
}

FilePtr OpenBlocks(EFI_HANDLE device, std::string_view fields) {
  const EFI_BLOCK_IO_MEDIA media = *ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(device)->Media;
  auto* disk = ProtocolOn<EFI_DISK_IO_PROTOCOL>(device);
  const auto range = ParseRange(fields, media.BlockSize * (media.LastBlock + 1));
  if (!disk || !range) return nullptr;
  return MakeFile(range->length, [=](uint64_t position, MutableBytes buffer) {
    const EFI_STATUS status =
        disk->ReadDisk(disk, media.MediaId, range->start + position, buffer.size(), buffer.data());
    return EFI_ERROR(status) ? 0 : buffer.size();
  });
}

FilePtr OpenLoadFile(EFI_HANDLE device) {
  auto* loader = ProtocolOn<EFI_LOAD_FILE_PROTOCOL>(device);
  const DevicePath path = DevicePath::Of(device);
  Buffer contents;
  // An empty buffer is what a failed load leaves, and it opens no file.
  (void)FetchSized(contents,
                   [&](size_t* size, void* data) { return loader->LoadFile(loader, path.Get(), false, size, data); });
  return FileOver(std::move(contents));
}

FilePtr OpenWholeFirmwareVolume(EFI_HANDLE volume) {
  auto* blocks = ProtocolOn<EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL>(volume);
  Range range{};
  if (!blocks || EFI_ERROR(blocks->GetPhysicalAddress(blocks, &range.start))) return nullptr;
  size_t size = 0, count = 0;
  for (EFI_LBA block = 0; !EFI_ERROR(blocks->GetBlockSize(blocks, block, &size, &count)) && count != 0;
       block += count) {
    range.length += size * count;
  }
  return OpenMemory(range);
}

bool IsNamed(EFI_HANDLE volume, const EFI_GUID& file, std::string_view name) {
  const auto bare = [](std::string text) {
    std::erase(text, '-');
    return text;
  };
  if (EqualIgnoringCase(bare(Format("%g", file)), bare(std::string(name)))) return true;
  Buffer section;
  return !EFI_ERROR(ReadFirmwareSection(volume, file, EFI_SECTION_USER_INTERFACE, 0, section)) &&
         EqualIgnoringCase(Narrow(TextIn(section)), name);
}

Buffer ReadFirmwareFile(EFI_HANDLE volume, const EFI_GUID& file, uint8_t sectionType) {
  Buffer section;
  if (sectionType != 0) {
    // An empty section is what a failed read leaves, and the caller takes it for none.
    (void)ReadFirmwareSection(volume, file, sectionType, 0, section);
    return section;
  }
  auto* files = ProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume);
  void* data = nullptr;
  size_t size = 0;
  uint8_t type = 0;
  uint32_t attributes = 0, authentication = 0;
  const EFI_STATUS status = files->ReadFile(files, &file, &data, &size, &type, &attributes, &authentication);
  return EFI_ERROR(status) ? Buffer() : Buffer::Adopt(data, size);
}

FilePtr FsOpenFirmwareVolumeFile(EFI_HANDLE volume, std::string_view path, uint8_t sectionType) {
  if (path.starts_with('/') || path.starts_with('\\')) path.remove_prefix(1);
  const auto name = NextField(path, ':');
  if (name.empty()) return OpenWholeFirmwareVolume(volume);
  if (!path.empty()) sectionType = TakeHexField(path).value_or(sectionType);

  auto* files = ProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume);
  std::vector<uint8_t> key(files->KeySize);
  for (;;) {
    EFI_GUID file{};
    uint8_t anyType = 0;
    uint32_t attributes = 0;
    size_t size = 0;
    if (EFI_ERROR(files->GetNextFile(files, key.data(), &anyType, &file, &attributes, &size))) return nullptr;
    if (IsNamed(volume, file, name)) return FileOver(ReadFirmwareFile(volume, file, sectionType));
  }
}

std::optional<uint64_t> NumberAfter(std::string_view device, std::string_view prefix) {
  const size_t digits = device.find_first_of("0123456789");
  if (digits == device.npos || !EqualIgnoringCase(device.substr(0, prefix.size()), prefix)) return std::nullopt;
  return ParseNumber(Widen(device.substr(digits)));
}

/// Null when the name is not of that kind or there is no such device.
template <typename Protocol>
EFI_HANDLE DeviceNamed(std::string_view device, std::string_view prefix) {
  const auto number = NumberAfter(device, prefix);
  const HandleList handles = number ? HandlesWith(Protocol::kGuid) : HandleList();
  return number && *number < handles.size() ? handles[*number] : nullptr;
}

EFI_HANDLE VolumeNamed(std::string_view device) {
  // A number is never a label, or a stick could take over every name by the label that it carries.
  if (VolumeNumberIn(device)) return DeviceNamed<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(device, "fs");
  for (EFI_HANDLE volume : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (HasLabel(volume, device)) return volume;
  }
  return nullptr;
}

}  // namespace

size_t UI_FILE::Read(MutableBytes buffer) {
  buffer = buffer.first(std::min<uint64_t>(buffer.size(), size_ - position_));
  const size_t count = buffer.empty() ? 0 : std::min(ReadAt(position_, buffer), buffer.size());
  position_ += count;
  return count;
}

bool UI_FILE::Seek(uint64_t position) {
  if (position <= size_) position_ = position;
  return position <= size_;
}

FilePtr FileOver(Buffer contents) {
  const size_t size = contents.size();
  if (size == 0) return nullptr;
  return MakeFile(size, [contents = std::move(contents)](uint64_t position, MutableBytes buffer) {
    return CopyBytes(buffer, Bytes(contents).subspan(position));
  });
}

std::optional<uint64_t> VolumeNumberIn(std::string_view device) {
  constexpr std::string_view kPrefix = "fs";
  return device.size() > kPrefix.size() && IsDigit(device[kPrefix.size()]) ? NumberAfter(device, kPrefix)
                                                                           : std::nullopt;
}

FilePtr FsOpenPath(std::string_view name, uint8_t sectionType) {
  if (name.find(':') == name.npos || name.starts_with(':')) return nullptr;
  std::string_view path = name;
  const auto device = NextField(path, ':');
  if (EFI_HANDLE volume = VolumeNamed(device)) return FsOpenVolumeFile(volume, path);
  if (EFI_HANDLE volume = DeviceNamed<EFI_FIRMWARE_VOLUME2_PROTOCOL>(device, "fv"))
    return FsOpenFirmwareVolumeFile(volume, path, sectionType);
  if (EFI_HANDLE disk = DeviceNamed<EFI_BLOCK_IO_PROTOCOL>(device, "b")) return OpenBlocks(disk, path);
  if (EFI_HANDLE loader = DeviceNamed<EFI_LOAD_FILE_PROTOCOL>(device, "l")) return OpenLoadFile(loader);
  return ToUpper(device.front()) == 'A' ? OpenMemory(ParseRange(path, UINT64_MAX)) : nullptr;
}

}  // namespace ui
