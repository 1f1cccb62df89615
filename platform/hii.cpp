#include "platform/hii.h"

#include "platform/language.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace {

EFI_HII_STRING_PROTOCOL* Strings() {
  static EFI_HII_STRING_PROTOCOL* strings = nullptr;
  return strings ? strings : strings = Locate<EFI_HII_STRING_PROTOCOL>();
}

}  // namespace

std::string HiiGetLanguages(EFI_HII_HANDLE handle) {
  Buffer languages;
  if (auto* strings = Strings()) {
    // An empty list is what a failed fetch leaves, and it names no language.
    (void)FetchSized(languages, [&](size_t* size, void* data) {
      return strings->GetLanguages(strings, handle, static_cast<char*>(data), size);
    });
  }
  return std::string(AsciiIn(languages));
}

std::optional<std::u16string> HiiGetStringIn(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language) {
  auto* strings = Strings();
  if (!strings) return std::nullopt;
  const std::string code(language);
  Buffer text;
  const EFI_STATUS status = FetchSized(text, [&](size_t* size, void* data) {
    char16_t none = 0;  // Some platforms refuse a size query without a buffer.
    return strings->GetString(strings, code.c_str(), handle, id, data ? static_cast<char16_t*>(data) : &none, size,
                              nullptr);
  });
  return EFI_ERROR(status) ? std::nullopt : std::optional(TextIn(text));
}

std::optional<std::u16string> HiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language) {
  const std::string supported = HiiGetLanguages(handle);
  std::string_view best = GetBestLanguage(supported, {language});
  if (best.empty()) best = GetBestLanguage(supported, {ReadPlatformLanguage(), kDefaultLanguage});
  return best.empty() ? std::nullopt : HiiGetStringIn(handle, id, best);
}

const EFI_HII_PACKAGE_LIST_HEADER* OwnPackageList() { return ProtocolOn<EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle); }

std::vector<uint8_t> MakePackageList(const EFI_GUID& guid, std::initializer_list<Bytes> packages) {
  ByteWriter list;
  list.Write(EFI_HII_PACKAGE_LIST_HEADER{guid, 0});
  for (const Bytes package : packages) list.Append(package);
  list.Write(EFI_HII_PACKAGE_HEADER{sizeof(EFI_HII_PACKAGE_HEADER), EFI_HII_PACKAGE_END});
  list.Patch(offsetof(EFI_HII_PACKAGE_LIST_HEADER, PackageLength), static_cast<uint32_t>(list.Size()));
  return list.Take();
}

std::vector<HiiPackage> PackagesIn(Bytes list) {
  std::vector<HiiPackage> packages;
  ByteReader in(list);
  if (!in.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER))) return packages;
  while (const auto header = in.Peek<EFI_HII_PACKAGE_HEADER>()) {
    const auto bytes = in.Take(header->Length);
    if (!bytes || bytes->size() < sizeof *header || header->Type == EFI_HII_PACKAGE_END) break;
    packages.push_back({static_cast<uint8_t>(header->Type), *bytes});
  }
  return packages;
}

EFI_STATUS PackageList::Add(const void* list, EFI_HANDLE driver) {
  Remove();
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;
  return database->NewPackageList(database, static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list), driver, &handle_);
}

void PackageList::Remove() {
  if (!handle_) return;
  if (auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>()) database->RemovePackageList(database, handle_);
  handle_ = nullptr;
}

const char* BrowserActionName(EFI_BROWSER_ACTION action) {
  switch (action) {
    case EFI_BROWSER_ACTION_CHANGING: return "CHANGING";
    case EFI_BROWSER_ACTION_CHANGED: return "CHANGED";
    case EFI_BROWSER_ACTION_RETRIEVE: return "RETRIEVE";
    case EFI_BROWSER_ACTION_FORM_OPEN: return "FORM_OPEN";
    case EFI_BROWSER_ACTION_FORM_CLOSE: return "FORM_CLOSE";
    case EFI_BROWSER_ACTION_SUBMITTED: return "SUBMITTED";
    default: return "DEFAULT";
  }
}
