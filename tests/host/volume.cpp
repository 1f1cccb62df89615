#include "tests/host/volume.h"

#include <set>

#include "platform/text.h"
#include "tests/host/internal.h"

namespace host {
namespace {

constexpr uint32_t kBlockSize = 512;

class File : public EFI_FILE_PROTOCOL {
 public:
  File(Volume& volume, std::u16string path, bool writable)
      : EFI_FILE_PROTOCOL{0x10000,
                          Thunk<&File::OnOpen>,
                          Thunk<&File::OnClose>,
                          Thunk<&File::OnDelete>,
                          Thunk<&File::OnRead>,
                          Thunk<&File::OnWrite>,
                          Thunk<&File::OnGetPosition>,
                          Thunk<&File::OnSetPosition>,
                          Thunk<&File::OnGetInfo>,
                          Thunk<&File::OnSetInfo>,
                          Thunk<&File::Present>},
        volume_(volume),
        path_(std::move(path)),
        writable_(writable) {
    ++volume_.openFiles;
  }

 private:
  EFI_STATUS Present() { return volume_.pulled ? EFI_NO_MEDIA : EFI_SUCCESS; }
  std::vector<uint8_t>* Data(const std::u16string& path) {
    return volume_.files.contains(path) ? &volume_.files[path] : nullptr;
  }

  std::vector<std::u16string> Entries(const std::u16string& folder) const {
    std::set<std::u16string> names;
    for (const auto& file : volume_.files) {
      if (file.first.starts_with(folder + u'\\'))
        names.insert(file.first.substr(0, file.first.find(u'\\', folder.size() + 1)));
    }
    if (!folder.empty() && !names.empty()) names.insert({folder + u"\\.", folder + u"\\.."});
    return ToVector(names);
  }

  size_t FreeSpace() const {
    size_t free = volume_.capacity;
    for (const auto& file : volume_.files) free -= std::min(free, file.second.size());
    return free;
  }

  /// Names are matched without regard to case. As on the machine, two leading backslashes give the root.
  std::u16string Resolve(std::u16string_view name) const {
    if (name.starts_with(u"\\\\")) return {};
    std::u16string path = name.starts_with(u'\\') ? u"" : path_;
    while (!name.empty()) {
      const std::u16string_view step = NextField(name, '\\');
      if (step == u"..") path.erase(std::min(path.size(), path.rfind(u'\\')));
      if (step.empty() || step == u"." || step == u"..") continue;
      const std::u16string wanted = path + u'\\' + std::u16string(step);
      const auto entries = Entries(path);
      const auto* known = FindIf(entries, [&](const auto& entry) { return EqualIgnoringCase(entry, wanted); });
      path = known ? *known : wanted;
    }
    return path;
  }

  EFI_STATUS OnOpen(EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode, uint64_t) {
    RETURN_IF_ERROR(Present());
    if ((mode & EFI_FILE_MODE_WRITE) && volume_.readOnly) return EFI_WRITE_PROTECTED;
    const std::u16string path = Resolve(name);
    if (!path.empty() && !Data(path) && Entries(path).empty()) {
      if (!(mode & EFI_FILE_MODE_CREATE)) return EFI_NOT_FOUND;
      volume_.files[path] = {};
    }
    *file = new File(volume_, path, mode & EFI_FILE_MODE_WRITE);
    return EFI_SUCCESS;
  }

  EFI_STATUS OnClose() {
    --volume_.openFiles;
    delete this;
    return EFI_SUCCESS;
  }

  EFI_STATUS OnDelete() {
    const bool deleted = writable_ && !volume_.pulled && volume_.files.erase(path_) != 0;
    if (deleted && volume_.pulledOnDelete) volume_.pulled = true;
    OnClose();
    return deleted ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
  }

  EFI_STATUS DeliverInfo(const std::u16string& path, size_t* size, void* out) {
    const std::u16string name = path.substr(path.rfind(u'\\') + 1);
    EFI_FILE_INFO info{};
    info.Size = sizeof info + (name.size() + 1) * sizeof(char16_t);
    info.FileSize = Data(path) ? Data(path)->size() : 0;
    info.Attribute = Data(path) ? EFI_FILE_ARCHIVE : EFI_FILE_DIRECTORY;
    return Deliver(ByteWriter().Write(info).Text(name).View(), size, out);
  }

  EFI_STATUS OnRead(size_t* size, void* out) {
    RETURN_IF_ERROR(Present());
    if (const auto* data = Data(path_)) {
      if (position_ > data->size()) return EFI_DEVICE_ERROR;
      position_ += * size = CopyBytes(MutableBytesAt(out, *size), Bytes(*data).subspan(position_));
      return EFI_SUCCESS;
    }
    const auto entries = Entries(path_);
    if (position_ >= entries.size()) return Deliver({}, size, out);
    RETURN_IF_ERROR(DeliverInfo(entries[position_], size, out));
    ++position_;
    return EFI_SUCCESS;
  }

  EFI_STATUS Resize(size_t size) {
    RETURN_IF_ERROR(Present());
    if (!writable_ || !Data(path_)) return EFI_ACCESS_DENIED;
    if (size > Data(path_)->size() + FreeSpace()) return EFI_VOLUME_FULL;
    Data(path_)->resize(size);
    return EFI_SUCCESS;
  }

  EFI_STATUS OnWrite(size_t* size, const void* data) {
    const size_t wanted = std::exchange(*size, 0);
    const size_t count = std::min(wanted, volume_.pulledAfter);
    RETURN_IF_ERROR(Resize(std::max(position_ + count, Data(path_) ? Data(path_)->size() : 0)));
    position_ += * size = CopyBytes(MutableBytes(*Data(path_)).subspan(position_), BytesAt(data, count));
    if (volume_.pulledAfter != SIZE_MAX) volume_.pulledAfter -= count;
    if (count == wanted) return EFI_SUCCESS;
    volume_.pulled = true;
    return EFI_NO_MEDIA;
  }

  EFI_STATUS OnGetPosition(uint64_t* position) {
    *position = position_;
    return Present();
  }

  EFI_STATUS OnSetPosition(uint64_t position) {
    position_ = position == UINT64_MAX && Data(path_) ? Data(path_)->size() : position;
    return Present();
  }

  EFI_STATUS OnGetInfo(const EFI_GUID* type, size_t* size, void* out) {
    RETURN_IF_ERROR(Present());
    if (*type == EFI_FILE_INFO::kGuid) return DeliverInfo(path_, size, out);
    ByteWriter info;
    if (*type == EFI_FILE_SYSTEM_INFO::kGuid) {
      const size_t whole = offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) + (volume_.label.size() + 1) * sizeof(char16_t);
      info.U64(whole).U64(volume_.readOnly).U64(volume_.capacity).U64(FreeSpace()).U32(kBlockSize);
    }
    return Deliver(info.Text(volume_.label).View(), size, out);
  }

  /// Changes the size and the name.
  EFI_STATUS OnSetInfo(const EFI_GUID*, size_t, const void* data) {
    const auto& info = *static_cast<const EFI_FILE_INFO*>(data);
    const std::u16string name = info.FileName;
    const std::u16string path = Resolve(name.starts_with(u'\\') ? name : u"..\\" + name);
    if (path != path_ && Data(path)) return EFI_ACCESS_DENIED;
    RETURN_IF_ERROR(Resize(info.FileSize));
    auto entry = volume_.files.extract(path_);
    entry.key() = path_ = path;
    volume_.files.insert(std::move(entry));
    return EFI_SUCCESS;
  }

  Volume& volume_;
  std::u16string path_;
  bool writable_;
  size_t position_ = 0;
};

EFI_STATUS OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root) {
  Volume& volume = *static_cast<Volume*>(self);
  if (volume.pulled) return EFI_NO_MEDIA;
  *root = new File(volume, u"", false);
  return EFI_SUCCESS;
}

EFI_STATUS ReadBlankBlocks(EFI_BLOCK_IO_PROTOCOL*, uint32_t, EFI_LBA, size_t size, void* data) {
  std::memset(data, 0, size);
  return EFI_SUCCESS;
}

EFI_HANDLE AddBlockDevice(const DevicePath& path, bool partition, uint64_t megabytes) {
  auto* media = new EFI_BLOCK_IO_MEDIA{.MediaPresent = true,
                                       .LogicalPartition = partition,
                                       .BlockSize = kBlockSize,
                                       .LastBlock = (megabytes << 20) / kBlockSize - 1};
  EFI_HANDLE handle = AddDevice(path);
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(*new EFI_BLOCK_IO_PROTOCOL{.Media = media, .ReadBlocks = Exported<ReadBlankBlocks>}, &handle);
  return handle;
}

}  // namespace

Volume& AddVolume(const DevicePath& diskPath, uint64_t megabytes) {
  static uint8_t signature = 0;
  static auto& volumes = *new std::deque<Volume>;
  Volume& volume = volumes.emplace_back(Volume{{0x10000, Exported<OpenVolume>}});
  volume.path = DevicePath(diskPath).AppendNode(
      HARDDRIVE_DEVICE_PATH{.PartitionNumber = 1, .Signature = {++signature}, .MBRType = 1, .SignatureType = 1});
  volume.disk = AddBlockDevice(diskPath, false, megabytes);
  volume.handle = AddBlockDevice(volume.path, true, megabytes - 1);
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume, &volume.handle);
  return volume;
}

Volume& AddUsbStick(uint8_t port) {
  return AddVolume(PciPath(2).AppendNode(USB_DEVICE_PATH{.ParentPortNumber = port}));
}

Volume& AddSataDisk(uint16_t port) {
  return AddVolume(
      PciPath(0x11).AppendNode(SATA_DEVICE_PATH{.HBAPortNumber = port, .PortMultiplierPortNumber = 0xFFFF}));
}

}  // namespace host
