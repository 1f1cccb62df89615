#include "platform/file.h"

#include "platform/protocol.h"
#include "platform/text.h"

namespace {

/// As many as a FAT folder can hold; a damaged one may go round in a circle.
constexpr size_t kMostDirectoryEntries = 0xFFFF;

/// The whole record, with the name after its fixed part.
[[nodiscard]] EFI_STATUS FetchInfo(EFI_FILE_PROTOCOL* file, Buffer& record) {
  RETURN_IF_ERROR(FetchSized(
      record, [file](size_t* size, void* data) { return file->GetInfo(file, &EFI_FILE_INFO::kGuid, size, data); }));
  return record.size() < sizeof(EFI_FILE_INFO) ? EFI_VOLUME_CORRUPTED : EFI_SUCCESS;
}

EFI_FILE_INFO& InfoIn(Buffer& record) { return *reinterpret_cast<EFI_FILE_INFO*>(record.data()); }

[[nodiscard]] EFI_STATUS CutTo(EFI_FILE_PROTOCOL* file, uint64_t size) {
  Buffer record;
  RETURN_IF_ERROR(FetchInfo(file, record));
  if (InfoIn(record).FileSize <= size) return EFI_SUCCESS;
  InfoIn(record).FileSize = size;
  return file->SetInfo(file, &EFI_FILE_INFO::kGuid, record.size(), record.data());
}

}  // namespace

File File::Root(EFI_HANDLE volume) {
  auto* fileSystem = ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* opened = nullptr;
  File root;
  if (fileSystem && !EFI_ERROR(fileSystem->OpenVolume(fileSystem, &opened))) root.file_.reset(opened);
  return root;
}

File File::Open(std::u16string_view path, uint64_t mode) const {
  EFI_STATUS ignored = EFI_SUCCESS;
  return Open(path, mode, ignored);
}

File File::Open(std::u16string_view path, uint64_t mode, EFI_STATUS& status) const {
  // Some FAT drivers take any path that starts with two backslashes for the root folder, and report success.
  while (path.starts_with(u"\\\\")) path.remove_prefix(1);

  EFI_FILE_PROTOCOL* opened = nullptr;
  File file;
  status = file_ ? file_->Open(Get(), &opened, std::u16string(path).c_str(), mode, 0) : EFI_NOT_FOUND;
  if (!EFI_ERROR(status)) file.file_.reset(opened);
  return file;
}

bool File::Delete() {
  EFI_FILE_PROTOCOL* file = file_.release();
  return file && file->Delete(file) == EFI_SUCCESS;  // Not EFI_ERROR: the file kept is told by a warning.
}

EFI_STATUS File::Rename(std::u16string_view name) const {
  Buffer record;
  if (!file_) return EFI_INVALID_PARAMETER;
  RETURN_IF_ERROR(FetchInfo(Get(), record));
  ByteWriter renamed;
  renamed.Append(Bytes(record).first(offsetof(EFI_FILE_INFO, FileName))).Text(name);
  renamed.Patch(offsetof(EFI_FILE_INFO, Size), uint64_t{renamed.Size()});
  std::vector<uint8_t> info = renamed.Take();
  return file_->SetInfo(Get(), &EFI_FILE_INFO::kGuid, info.size(), info.data());
}

Buffer ReadWholeFile(const File& file) {
  EFI_FILE_PROTOCOL* source = file.Get();
  Buffer record;
  if (!source || EFI_ERROR(source->SetPosition(source, 0)) || EFI_ERROR(FetchInfo(source, record))) return {};

  auto contents = Buffer::Allocate(InfoIn(record).FileSize);
  if (!contents || contents->empty()) return {};
  size_t size = contents->size();
  if (EFI_ERROR(source->Read(source, &size, contents->data()))) return {};
  contents->Truncate(size);
  return std::move(*contents);
}

[[nodiscard]] EFI_STATUS WriteWholeFile(const File& file, Bytes contents) {
  EFI_FILE_PROTOCOL* target = file.Get();
  if (!target) return EFI_INVALID_PARAMETER;

  size_t written = contents.size();
  RETURN_IF_ERROR(target->SetPosition(target, 0));
  RETURN_IF_ERROR(target->Write(target, &written, contents.data()));
  if (written != contents.size()) return EFI_VOLUME_FULL;
  RETURN_IF_ERROR(CutTo(target, written));
  return target->Flush(target);
}

std::vector<DirectoryEntry> ReadDirectory(const File& folder) {
  const auto readNext = [source = folder.Get()](size_t* size, void* data) { return source->Read(source, size, data); };
  std::vector<DirectoryEntry> entries;
  Buffer record;
  while (folder && entries.size() < kMostDirectoryEntries && !EFI_ERROR(FetchSized(record, readNext)) &&
         record.size() >= sizeof(EFI_FILE_INFO)) {
    const EFI_FILE_INFO& info = InfoIn(record);
    entries.push_back({.name = TextIn(Bytes(record).subspan(offsetof(EFI_FILE_INFO, FileName))),
                       .isDirectory = (info.Attribute & EFI_FILE_DIRECTORY) != 0,
                       .size = info.FileSize,
                       .modified = info.ModificationTime});
  }
  return entries;
}
