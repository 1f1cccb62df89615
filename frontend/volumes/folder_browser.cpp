#include "frontend/volumes/folder_browser.h"

#include "platform/print.h"

namespace frontend {

void FolderBrowser::GoTo(std::u16string path) {
  if (path.size() <= kLongestPath) path_ = std::move(path);
  Reload();
}

std::optional<std::u16string> FolderBrowser::Choose(size_t line) {
  if (line >= entries_.size()) return std::nullopt;
  const DirectoryEntry& entry = entries_[line];
  if (!entry.isDirectory) return path_ + entry.name;
  GoTo(entry.name == u".." ? ParentPath() : path_ + entry.name + u'\\');
  return std::nullopt;
}

std::u16string FolderBrowser::ParentPath() const {
  const size_t nameEnd = path_.find_last_not_of(u'\\');
  const size_t separator = path_.rfind(u'\\', nameEnd);
  return separator == path_.npos ? path_ : path_.substr(0, separator + 1);
}

std::u16string ModificationText(const DirectoryEntry& entry) {
  const EFI_TIME& time = entry.modified;
  return Format(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour, time.Minute);
}

std::u16string FileListLine(std::u16string_view first, const DirectoryEntry& entry, std::u16string_view last) {
  return entry.isDirectory ? Format(u"%s          <DIR>        %s", first, last)
                           : Format(u"%s     %10d        %s", first, entry.size, last);
}

}  // namespace frontend
