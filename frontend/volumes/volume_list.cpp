#include "frontend/volumes/volume_list.h"

#include "platform/algorithm.h"
#include "platform/bytes.h"
#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace frontend {
namespace {

bool IsOnUsb(EFI_HANDLE volume) {
  const DevicePath path = DevicePath::Of(volume);
  bool usb = false;
  for (const DevicePathNode& node : path.Nodes()) {
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return false;
    if (node.Type() != MESSAGING_DEVICE_PATH) continue;
    if (node.SubType() != MSG_USB_DP) break;
    usb = true;
  }
  return usb;
}

struct VolumeFacts {
  uint64_t mebibytes;
  /// Empty where the volume has none.
  std::u16string label;
};

std::optional<VolumeFacts> ReadVolumeFacts(EFI_HANDLE volume) {
  constexpr size_t kInfoSize = 66;  // Room for any FAT label.
  alignas(EFI_FILE_SYSTEM_INFO) uint8_t info[kInfoSize] = {};
  size_t size = sizeof info;
  const File root = File::Root(volume);
  if (!root || EFI_ERROR(root.Get()->GetInfo(root.Get(), &EFI_FILE_SYSTEM_INFO::kGuid, &size, info))) return {};
  ByteReader label(Bytes(info, std::min(size, sizeof info)));
  (void)label.Seek(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel));  // Inside the buffer, which holds the whole label.
  // FAT pads a label with blanks.
  return VolumeFacts{*ReadAt<uint64_t>(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeSize)) >> 20,
                     std::u16string(Trimmed<char16_t>(label.Text().value_or(u"")))};
}

/// "fs2:\\ LABEL [USB 62 MB]": two sticks alike are told apart by their labels.
std::u16string Describe(const std::u16string& name, const std::optional<VolumeFacts>& facts, bool usb) {
  if (!facts) return name;
  const std::u16string label = facts->label.empty() ? u"" : u" " + facts->label;
  return Format(usb ? u"%s%s [USB %d MB]" : u"%s%s [%d MB]", name, label, facts->mebibytes);
}

}  // namespace

std::u16string RootPath(size_t number) { return Format(u"fs%d:\\\\", number); }

VOLUME_LIST BuildVolumeList() {
  VOLUME_LIST list;
  for (EFI_HANDLE handle : HandlesWith(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const std::u16string name = RootPath(list.volumes.size());
    const auto facts = ReadVolumeFacts(handle);
    list.volumes.push_back({handle, name, Describe(name, facts, false)});
    // The number is the volume's own, as in the path of what is saved there.
    if (IsOnUsb(handle)) list.usbVolumes.push_back({handle, name, Describe(name, facts, true)});
  }
  return list;
}

std::vector<std::u16string> NamesWithSize(std::span<const Volume> volumes) {
  std::vector<std::u16string> names;
  for (const Volume& volume : volumes) names.push_back(volume.nameWithSize);
  return names;
}

uint64_t ParseVolumeNumber(std::u16string_view path) {
  std::u16string_view name = NextField(path, u':');
  for (const char16_t prefix : {u'f', u's', u' '}) {
    while (name.starts_with(prefix)) name.remove_prefix(1);
  }
  const std::u16string_view digits = name.substr(0, name.find_first_not_of(u"0123456789"));
  return digits.empty() ? 0 : ParseNumber(digits).value_or(UINT64_MAX);
}

File OpenVolumeFile(const VOLUME_LIST& list, std::u16string_view path, uint64_t mode, EFI_STATUS& status) {
  const uint64_t number = ParseVolumeNumber(path);
  const size_t start = path.find(u'\\');
  status = EFI_NOT_FOUND;
  if (number >= list.volumes.size() || start == path.npos) return {};
  const File root = File::Root(list.volumes[number].handle);
  // A volume whose root does not open has gone, as a stick does that is pulled.
  if (!root) status = EFI_NO_MEDIA;
  return root ? root.Open(path.substr(start), mode, status) : File();
}

File OpenVolumeFile(const VOLUME_LIST& list, std::u16string_view path, uint64_t mode) {
  EFI_STATUS ignored = EFI_SUCCESS;
  return OpenVolumeFile(list, path, mode, ignored);
}

namespace {

std::u16string_view NameIn(std::u16string_view path) { return path.substr(path.find_last_of(u'\\') + 1); }

/// The successor of a file is written whole before the file is removed, so a replacement that a pulled stick or a
/// power cut left half done is finished thus: a lone successor takes the file's name, and one beside the file goes.
void FinishReplacement(const VOLUME_LIST& list, std::u16string_view path) {
  File successor =
      OpenVolumeFile(list, std::u16string(path) + kSuccessorSuffix, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE);
  if (!successor) return;
  // Either may fail on a volume that has gone again; the next save or listing tries once more.
  if (OpenVolumeFile(list, path)) {
    (void)successor.Delete();
  } else {
    (void)successor.Rename(NameIn(path));
  }
}

SaveResult Failed(EFI_STATUS status, SaveResult otherwise) {
  switch (status) {
    case EFI_WRITE_PROTECTED: return SaveResult::WriteProtected;
    case EFI_NO_MEDIA:
    case EFI_MEDIA_CHANGED: return SaveResult::Gone;
    default: return otherwise;
  }
}

/// Writes a file whole, or leaves none. A file that cannot be removed either stays, short.
SaveResult WriteNewFile(const VOLUME_LIST& list, std::u16string_view path, Bytes contents) {
  EFI_STATUS status = EFI_SUCCESS;
  File file = OpenVolumeFile(list, path, kCreateFile, status);
  if (!file) return Failed(status, SaveResult::NotCreated);
  status = WriteWholeFile(file, contents);
  if (!EFI_ERROR(status)) return SaveResult::Saved;
  (void)file.Delete();  // The user is told that nothing was written, which holds either way.
  return Failed(status, SaveResult::NotWritten);
}

}  // namespace

DIR_LISTING ListDirectory(const VOLUME_LIST& list, std::u16string_view path, NameFilters filters) {
  const auto listed = [filters](std::u16string_view name) {
    return FindIf(filters, [name](std::u16string_view filter) { return name.ends_with(filter); }) != nullptr;
  };
  constexpr size_t kSuffixLength = std::size(kSuccessorSuffix) - 1;
  DIR_LISTING listing = ReadDirectory(OpenVolumeFile(list, path));
  bool finished = false;
  for (const DirectoryEntry& entry : listing) {
    const std::u16string_view name = entry.name;
    if (entry.isDirectory || !name.ends_with(kSuccessorSuffix) || !listed(name.substr(0, name.size() - kSuffixLength)))
      continue;
    FinishReplacement(list, std::u16string(path).append(name.substr(0, name.size() - kSuffixLength)));
    finished = true;
  }
  if (finished) listing = ReadDirectory(OpenVolumeFile(list, path));
  std::erase_if(listing, [&](const DirectoryEntry& entry) {
    return entry.isDirectory ? entry.name == u"." : !listed(entry.name);
  });
  return listing;
}

SaveResult SaveVolumeFile(const VOLUME_LIST& list, std::u16string_view path, Bytes contents) {
  FinishReplacement(list, path);
  File old = OpenVolumeFile(list, path, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE);
  if (!old) return WriteNewFile(list, path, contents);

  // The file that is there stays whole until its successor is: a stick may fill up, or be pulled, half-way.
  const std::u16string successor = std::u16string(path) + kSuccessorSuffix;
  if (const SaveResult written = WriteNewFile(list, successor, contents); written != SaveResult::Saved) return written;
  File file = OpenVolumeFile(list, successor, kCreateFile);
  // Until the old file is gone, the stick holds it whole.
  if (!file || !old.Delete()) return SaveResult::NotWritten;
  return EFI_ERROR(file.Rename(NameIn(path))) ? SaveResult::Unnamed : SaveResult::Saved;
}

}  // namespace frontend
