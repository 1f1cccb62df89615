#include "update/net/update_index.h"

#include "platform/text.h"
#include "update/net/log.h"

namespace update {
namespace {

/// What the first entry would claim, were there no release at all.
constexpr uint64_t kNoVersion = 315;
constexpr size_t kLongestPathLine = 4096;
constexpr uint64_t kFirstYear = 2000;
constexpr size_t kMostDigits = 32;
constexpr std::string_view kVersionTag = "<version>", kDateTag = "<release-date>", kPathTag = "<path>";
constexpr size_t npos = std::string_view::npos;

/// The rest of the line after the next `tag`, up to which `text` is consumed. A line without an end was cut short.
std::optional<std::string_view> TaggedValue(std::string_view& text, std::string_view tag) {
  const size_t start = text.find(tag), end = text.find('\n', start);
  if (end == npos) {
    DebugPrint("can't find %a\n", tag);
    return std::nullopt;
  }
  std::string_view value = text.substr(start + tag.size(), end - start - tag.size());
  text.remove_prefix(start + tag.size());
  if (value.ends_with('\r')) value.remove_suffix(1);
  return value;
}

/// The digits after any blanks; 0 when there are none, or too many.
uint64_t LeadingNumber(std::string_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t")));
  return ParseNumber(Widen(text.substr(0, std::min(kMostDigits, text.find_first_not_of("0123456789"))))).value_or(0);
}

bool ParseReleaseDate(std::string_view date, UPDATE_INDEX_ENTRY& release) {
  if (std::count(date.begin(), date.end(), '/') < 2) return false;
  release.day = LeadingNumber(NextField(date, '/'));
  release.month = LeadingNumber(NextField(date, '/'));
  release.year = LeadingNumber(date) - kFirstYear;
  DebugPrint("Day=%d    Month=%d    Year=%d\n", release.day, release.month, kFirstYear + release.year);
  return true;
}

bool GetPath(std::string_view line, UPDATE_INDEX_ENTRY& release) {
  if (line.size() > kLongestPathLine) return false;
  const char separator = line.find('\\') != npos ? '\\' : '/';
  const size_t first = line.find(separator), last = line.rfind(separator);
  if (first == npos) return Dropped("GetPath: can't find symbol\n");
  release.path = Widen(line.substr(first, last - first));
  release.name = Widen(line.substr(last + 1));
  DebugPrint("Rom path is %s\nRom name is %s\n", release.path, release.name);
  return !release.name.empty();
}

bool ParseRelease(std::string_view text, UPDATE_INDEX_ENTRY& release) {
  const auto version = TaggedValue(text, kVersionTag);
  if (!version) return false;
  release.version = LeadingNumber(*version);
  DebugPrint("Version=%04d\n", release.version);

  const auto date = TaggedValue(text, kDateTag);
  if (!date || !ParseReleaseDate(*date, release)) return false;
  const auto path = TaggedValue(text, kPathTag);
  return path && GetPath(*path, release);
}

}  // namespace

std::vector<UPDATE_INDEX_ENTRY> AnalyzeIdx(std::string_view text, bool* wellFormed) {
  DebugPrint(
      "==============================================\nAnalyzeIdx\n"
      "==============================================\n");
  DebugPrint("(**Dataptr).Version :%04d\n", kNoVersion);
  uint64_t highest = kNoVersion;
  std::vector<UPDATE_INDEX_ENTRY> releases;
  bool whole = true;
  // Every release is read, in whatever order they come: each step goes on from the last tag, so the text bounds them.
  for (size_t start = text.find(kVersionTag); start != npos;) {
    // A release that lacks a tag must not borrow it from the next.
    const size_t next = text.find(kVersionTag, start + 1);
    UPDATE_INDEX_ENTRY release;
    if (ParseRelease(text.substr(start, next - start), release)) {
      if (release.version > highest) DebugPrint("Now version is :%04d\n", highest = release.version);
      releases.push_back(std::move(release));
    } else {
      whole = false;
    }
    start = next;
  }
  if (wellFormed) *wellFormed = whole && !releases.empty();
  return releases;
}

const UPDATE_INDEX_ENTRY* NewestRelease(const std::vector<UPDATE_INDEX_ENTRY>& releases) {
  const UPDATE_INDEX_ENTRY* newest = nullptr;
  for (const UPDATE_INDEX_ENTRY& release : releases) {
    if (!newest || release.version >= newest->version) newest = &release;
  }
  return newest;
}

}  // namespace update
