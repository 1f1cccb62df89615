// Strings and package lists of the HII database.
#pragma once

#include "platform/memory.h"
#include "platform/uefi/hii.h"

/// The semicolon-separated languages of a package list.
std::string HiiGetLanguages(EFI_HII_HANDLE handle);

/// A string in exactly this language.
std::optional<std::u16string> HiiGetStringIn(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language);

/// A string in the package list's best match for `language`, then for the platform's, then for "en-US".
std::optional<std::u16string> HiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language = {});

/// The action's name without its prefix, as in "CHANGING"; "DEFAULT" for any default store.
const char* BrowserActionName(EFI_BROWSER_ACTION action);

/// The package list in this image's resource section, or null.
const EFI_HII_PACKAGE_LIST_HEADER* OwnPackageList();

/// A package list of whole packages, closed by the end package.
std::vector<uint8_t> MakePackageList(const EFI_GUID& guid, std::initializer_list<Bytes> packages);

struct HiiPackage {
  uint8_t type;
  Bytes bytes;  ///< With the header.

  Bytes Body() const { return bytes.subspan(sizeof(EFI_HII_PACKAGE_HEADER)); }
};

/// The packages of a list, up to the end package or the first malformed one.
std::vector<HiiPackage> PackagesIn(Bytes list);

/// Keeps a package list in the database for as long as it lives.
class PackageList {
 public:
  PackageList() = default;
  PackageList(const PackageList&) = delete;
  ~PackageList() { Remove(); }

  [[nodiscard]] EFI_STATUS Add(const void* list, EFI_HANDLE driver = nullptr);
  void Remove();
  EFI_HII_HANDLE Handle() const { return handle_; }

 private:
  EFI_HII_HANDLE handle_ = nullptr;
};
