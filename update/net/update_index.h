// The server's list of a board's releases.
#pragma once

#include <string>
#include <vector>

namespace update {

struct UPDATE_INDEX_ENTRY {
  std::u16string name;
  uint64_t version = 0;
  uint8_t year = 0;  ///< Since 2000.
  uint8_t month = 0, day = 0;
  /// The folder of `name`, with the separators that the index uses and none at its end.
  std::u16string path;
};

/// The complete releases, in the order listed. `wellFormed` tells whether there is one, and every release was
/// complete.
std::vector<UPDATE_INDEX_ENTRY> AnalyzeIdx(std::string_view text, bool* wellFormed = nullptr);

/// The highest version, and of several such the last; null when there is none.
const UPDATE_INDEX_ENTRY* NewestRelease(const std::vector<UPDATE_INDEX_ENTRY>& releases);

}  // namespace update
