#pragma once

#include "frontend/volumes/volume_list.h"

namespace frontend {

/// Where a user stands among the volumes and their folders, and what is listed there.
class FolderBrowser {
 public:
  static constexpr size_t kLongestPath = 349;

  /// The filters must outlive the browser.
  explicit FolderBrowser(NameFilters filters) : filters_(filters) {}

  /// Lists the volumes anew.
  void ScanVolumes() { volumes_ = BuildVolumeList(); }
  /// Goes to a folder, whose path ends with a backslash. One that is too long is refused.
  void GoTo(std::u16string path);
  /// Lists the current folder anew.
  void Reload() { entries_ = ListDirectory(volumes_, path_, filters_); }
  /// Steps into the folder on that line, or gives the full path of the file on it.
  std::optional<std::u16string> Choose(size_t line);

  const VOLUME_LIST& Volumes() const { return volumes_; }
  const std::u16string& Path() const { return path_; }
  const DIR_LISTING& Entries() const { return entries_; }

 private:
  std::u16string ParentPath() const;

  NameFilters filters_;
  VOLUME_LIST volumes_;
  std::u16string path_;
  DIR_LISTING entries_;
};

/// When the entry was last changed, as the file lists show it.
std::u16string ModificationText(const DirectoryEntry& entry);

/// A line of a file list: `first`, the entry's size or "<DIR>", and `last`.
std::u16string FileListLine(std::u16string_view first, const DirectoryEntry& entry, std::u16string_view last);

}  // namespace frontend
