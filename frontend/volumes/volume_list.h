// The machine's file systems, named fs0:, fs1: and so on, and the files on them.
#pragma once

#include "platform/file.h"

namespace frontend {

struct Volume {
  EFI_HANDLE handle = nullptr;
  std::u16string name;          ///< The path of its root folder.
  std::u16string nameWithSize;  ///< For a list on the screen, with the label and the size.
};

struct VOLUME_LIST {
  std::vector<Volume> volumes;
  /// Those on USB, optical drives aside. Their `nameWithSize` counts USB volumes only; their `name` does not.
  std::vector<Volume> usbVolumes;
};

using DIR_LISTING = std::vector<DirectoryEntry>;
using NameFilters = std::span<const std::u16string_view>;

/// The name of a volume, which ends in two backslashes.
std::u16string RootPath(size_t number);

/// The file systems of this moment, in the firmware's order.
VOLUME_LIST BuildVolumeList();

std::vector<std::u16string> NamesWithSize(std::span<const Volume> volumes);

/// The 12 of "fs12:"; all ones when it is too large.
uint64_t ParseVolumeNumber(std::u16string_view path);

/// `path` is a volume's name and what follows it. `status` says why nothing was opened.
File OpenVolumeFile(const VOLUME_LIST& list, std::u16string_view path, uint64_t mode, EFI_STATUS& status);
File OpenVolumeFile(const VOLUME_LIST& list, std::u16string_view path, uint64_t mode = EFI_FILE_MODE_READ);

/// The folders at `path`, ".." among them, and the files whose names end in one of the filters. A replacement of such
/// a file that was cut short is finished first.
DIR_LISTING ListDirectory(const VOLUME_LIST& list, std::u16string_view path, NameFilters filters);

/// `NotCreated`: the file system cannot take files; `WriteProtected`: the medium takes nothing; `Gone`: the volume
/// no longer answers, as a stick that was pulled; `Unnamed`: the new file is whole, but still under its successor's
/// name, which the next save or listing puts right.
enum class SaveResult { Saved, NotCreated, NotWritten, WriteProtected, Gone, Unnamed };

/// What a file being replaced is called while its successor is written beside it.
inline constexpr char16_t kSuccessorSuffix[] = u".new";

/// Creates or replaces a file. A file that could not be written whole is removed again, and one that it would have
/// replaced is left as it was.
SaveResult SaveVolumeFile(const VOLUME_LIST& list, std::u16string_view path, Bytes contents);

}  // namespace frontend
