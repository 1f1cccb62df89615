// Files and folders on a UEFI file system.
#pragma once

#include "platform/memory.h"
#include "platform/uefi/file.h"

inline constexpr uint64_t kCreateFile = EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;

struct DirectoryEntry {
  std::u16string name;
  bool isDirectory = false;
  uint64_t size = 0;
  EFI_TIME modified{};
};

/// Owns an open file or folder. One that could not be opened is empty.
class File {
 public:
  File() = default;

  /// The root folder of the file system on `volume`.
  static File Root(EFI_HANDLE volume);
  /// Something in or below this folder. A path that starts with backslashes counts from the root.
  File Open(std::u16string_view path, uint64_t mode = EFI_FILE_MODE_READ) const;
  /// The same, and `status` says why nothing was opened.
  File Open(std::u16string_view path, uint64_t mode, EFI_STATUS& status) const;
  /// Closes the file and removes it. Whether it is gone: a file system may close a file and keep it.
  [[nodiscard]] bool Delete();
  /// Gives the file another name in its folder.
  [[nodiscard]] EFI_STATUS Rename(std::u16string_view name) const;

  EFI_FILE_PROTOCOL* Get() const { return file_.get(); }
  explicit operator bool() const { return file_ != nullptr; }

 private:
  struct Closer {
    void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
  };

  std::unique_ptr<EFI_FILE_PROTOCOL, Closer> file_;
};

/// Empty when the file is, or when it cannot be read.
Buffer ReadWholeFile(const File& file);

/// Makes `contents` all that the file holds. Succeeds only when every byte has reached the medium.
[[nodiscard]] EFI_STATUS WriteWholeFile(const File& file, Bytes contents);

/// The entries of a folder, "." and ".." among them, up to the first that cannot be read.
std::vector<DirectoryEntry> ReadDirectory(const File& folder);
