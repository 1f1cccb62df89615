#include "tests/host/hii.h"

#include <list>
#include <map>

#include "platform/hii.h"
#include "platform/language.h"
#include "platform/text.h"
#include "platform/uefi/names.h"
#include "tests/host/glyphs.h"
#include "tests/host/internal.h"

namespace host {
namespace {

struct StringTable {
  std::string language;
  std::map<EFI_STRING_ID, std::u16string> texts;

  EFI_STRING_ID LastId() const { return texts.empty() ? 0 : texts.rbegin()->first; }
};

struct List {
  EFI_HII_HANDLE handle;
  EFI_GUID guid;
  EFI_HANDLE driver;
  std::vector<std::vector<uint8_t>> forms;
  std::vector<StringTable> strings;
};

struct Listener {
  EFI_HII_DATABASE_NOTIFY notify;
  size_t type;
};

using Database = EFI_HII_DATABASE_PROTOCOL;
using Strings = EFI_HII_STRING_PROTOCOL;

auto& gLists = *new std::list<List>;
auto& gListeners = *new std::list<Listener>;

List* Find(EFI_HII_HANDLE handle) { return FindBy(gLists, &List::handle, handle); }

StringTable ParseStrings(Bytes package) {
  constexpr size_t kBlocksOffsetAt = 8, kLanguageAt = 46;
  constexpr uint8_t kUcs2 = 0x14, kSkip2 = 0x21;
  StringTable table{std::string(AsciiIn(package.subspan(kLanguageAt)))};
  ByteReader in(package.subspan(*ReadAt<uint32_t>(package, kBlocksOffsetAt)));
  for (EFI_STRING_ID id = 1; const uint8_t block = *in.U8();) {
    ASSERT(block == kUcs2 || block == kSkip2);
    if (block == kUcs2) table.texts[id] = *in.Text();
    id += block == kUcs2 ? 1 : *in.U16();
  }
  return table;
}

void Notify(const List& list, Bytes forms, size_t type) {
  for (const Listener& listener : std::list(gListeners)) {
    if (listener.type == type)
      listener.notify(EFI_HII_PACKAGE_FORMS, nullptr, reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(forms.data()),
                      list.handle, type);
  }
}

std::vector<HiiPackage> PackagesOf(const EFI_HII_PACKAGE_LIST_HEADER* header) {
  return PackagesIn(BytesAt(header, header->PackageLength));
}

// Listeners hear of a package once it is in the list, and of its removal while it still is.
void AddPackages(List& list, const EFI_HII_PACKAGE_LIST_HEADER* header, size_t notifyType) {
  for (const HiiPackage& package : PackagesOf(header)) {
    if (package.type == EFI_HII_PACKAGE_STRINGS) list.strings.push_back(ParseStrings(package.bytes));
    if (package.type == EFI_HII_PACKAGE_FORMS)
      Notify(list, list.forms.emplace_back(ToVector(package.bytes)), notifyType);
  }
}

void RemoveForms(List& list) {
  for (const auto& forms : list.forms) Notify(list, forms, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  list.forms.clear();
}

EFI_STATUS NewPackageList(Database*, const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver,
                          EFI_HII_HANDLE* handle) {
  const EFI_GUID guid = *ReadAt<EFI_GUID>(BytesOf(*header));
  if (FindIf(gLists, [&](const List& list) { return list.guid == guid && list.driver == driver; }))
    return EFI_INVALID_PARAMETER;
  // The lowest free value, since a real database reuses the memory of a removed handle.
  uintptr_t free = 0x100;
  while (Find(reinterpret_cast<EFI_HII_HANDLE>(free))) free += 8;
  *handle = reinterpret_cast<EFI_HII_HANDLE>(free);
  AddPackages(gLists.emplace_back(List{*handle, guid, driver}), header, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS RemovePackageList(Database*, EFI_HII_HANDLE handle) {
  if (!Find(handle)) return EFI_NOT_FOUND;
  RemoveForms(*Find(handle));
  gLists.remove_if([handle](const List& list) { return list.handle == handle; });
  return EFI_SUCCESS;
}

EFI_STATUS UpdatePackageList(Database*, EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header) {
  List* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  for (const HiiPackage& package : PackagesOf(header)) {
    if (package.type == EFI_HII_PACKAGE_FORMS) RemoveForms(*list);
    if (package.type == EFI_HII_PACKAGE_STRINGS) list->strings.clear();
  }
  AddPackages(*list, header, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS ListPackageLists(Database*, uint8_t type, const EFI_GUID*, size_t* size, EFI_HII_HANDLE* out) {
  std::vector<EFI_HII_HANDLE> handles;
  for (const List& list : gLists) {
    if (type != EFI_HII_PACKAGE_FORMS || !list.forms.empty()) handles.push_back(list.handle);
  }
  return handles.empty() ? EFI_NOT_FOUND : Deliver(BytesIn(handles), size, out);
}

// Strings are left out: nothing reads them from an export.
EFI_STATUS ExportPackageLists(Database*, EFI_HII_HANDLE handle, size_t* size, EFI_HII_PACKAGE_LIST_HEADER* out) {
  const List* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  ByteWriter packages;
  for (const auto& forms : list->forms) packages.Append(forms);
  return Deliver(MakePackageList(list->guid, {packages.View()}), size, out);
}

EFI_STATUS RegisterPackageNotify(Database*, uint8_t type, const EFI_GUID*, EFI_HII_DATABASE_NOTIFY notify,
                                 size_t notifyType, EFI_HANDLE* registration) {
  ASSERT(type == EFI_HII_PACKAGE_FORMS);
  *registration = &gListeners.emplace_back(Listener{notify, notifyType});
  return EFI_SUCCESS;
}

EFI_STATUS UnregisterPackageNotify(Database*, EFI_HANDLE registration) {
  return gListeners.remove_if([=](const Listener& listener) { return &listener == registration; }) != 0 ? EFI_SUCCESS
                                                                                                        : EFI_NOT_FOUND;
}

EFI_STATUS GetPackageListHandle(Database*, EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  if (!Find(handle)) return EFI_INVALID_PARAMETER;
  *driver = Find(handle)->driver;
  return EFI_SUCCESS;
}

StringTable* TableOf(EFI_HII_HANDLE handle, const char* language) {
  return Find(handle) ? FindBy(Find(handle)->strings, &StringTable::language, language) : nullptr;
}

// As on the machine, the new id exists in every language of the list, blank in the others.
EFI_STATUS NewString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language, const char16_t*,
                     const char16_t* text, const EFI_FONT_INFO*) {
  List* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  if (!TableOf(handle, language)) list->strings.push_back({language});
  *id = 1;
  for (const StringTable& table : list->strings) *id = std::max<EFI_STRING_ID>(*id, table.LastId() + 1);
  for (StringTable& table : list->strings) table.texts[*id] = table.language == language ? text : u"";
  return EFI_SUCCESS;
}

EFI_STATUS GetString(Strings*, const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
                     size_t* size, EFI_FONT_INFO**) {
  if (id == 0 || !handle || (!text && *size != 0)) return EFI_INVALID_PARAMETER;
  StringTable* table = TableOf(handle, language);
  if (!table) return Find(handle) ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
  return table->texts.contains(id) ? Deliver(ByteWriter().Text(table->texts[id]).View(), size, text) : EFI_NOT_FOUND;
}

EFI_STATUS SetString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text,
                     const EFI_FONT_INFO*) {
  StringTable* table = TableOf(handle, language);
  if (!table || id == 0 || id > table->LastId()) return EFI_NOT_FOUND;
  table->texts[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS GetLanguages(Strings*, EFI_HII_HANDLE handle, char* out, size_t* size) {
  if (!Find(handle) || Find(handle)->strings.empty()) return EFI_NOT_FOUND;
  std::string languages;
  for (const StringTable& table : Find(handle)->strings) languages += table.language + ';';
  languages.back() = 0;
  return Deliver(BytesIn(languages), size, out);
}

size_t GlyphWidth(char16_t character) { return IsWideGlyph(character) ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH; }

EFI_IMAGE_OUTPUT* Render(std::u16string_view text, const EFI_FONT_DISPLAY_INFO& style) {
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels;
  for (size_t y = 0; y < EFI_GLYPH_HEIGHT; ++y) {
    for (const char16_t character : text)
      pixels.insert(pixels.end(), GlyphWidth(character),
                    character == u' ' ? style.BackgroundColor : style.ForegroundColor);
  }
  EFI_IMAGE_OUTPUT image{static_cast<uint16_t>(pixels.size() / EFI_GLYPH_HEIGHT), EFI_GLYPH_HEIGHT};
  image.Image.Bitmap = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(AllocateCopyPool(BytesIn(pixels)));
  return static_cast<EFI_IMAGE_OUTPUT*>(AllocateCopyPool(BytesOf(image)));
}

EFI_STATUS StringToImage(EFI_HII_FONT_PROTOCOL*, uint32_t, const char16_t* text, const EFI_FONT_DISPLAY_INFO* style,
                         EFI_IMAGE_OUTPUT** image, size_t, size_t, EFI_HII_ROW_INFO** rows, size_t* rowCount, size_t*) {
  ASSERT(!*image);
  *image = Render(text, *style);
  if (!*image) return EFI_OUT_OF_RESOURCES;
  return DeliverCopy(std::array{EFI_HII_ROW_INFO{.LineHeight = (*image)->Height, .LineWidth = (*image)->Width}}, rows,
                     rowCount);
}

EFI_STATUS GetGlyph(EFI_HII_FONT_PROTOCOL*, char16_t character, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image,
                    size_t*) {
  *image = Render({&character, 1}, {});
  return *image ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

using Collation = EFI_UNICODE_COLLATION_PROTOCOL;

/// Knows `*` and `?`.
bool MetaiMatch(Collation* self, const char16_t* text, const char16_t* pattern) {
  if (*pattern == u'*')
    return MetaiMatch(self, text, pattern + 1) || (*text != 0 && MetaiMatch(self, text + 1, pattern));
  if (*pattern == 0 || *text == 0) return *pattern == *text;
  return (*pattern == u'?' || ToUpper(*pattern) == ToUpper(*text)) && MetaiMatch(self, text + 1, pattern + 1);
}

template <char16_t From, char16_t To>
void ShiftCase(Collation*, char16_t* text) {
  for (; *text != 0; ++text) {
    if (*text >= From && *text < From + 26) *text += To - From;
  }
}

}  // namespace

std::vector<std::u16string> AllHiiStrings() {
  std::vector<std::u16string> all;
  for (const List& list : gLists) {
    for (const StringTable& table : list.strings) {
      for (const auto& entry : table.texts) all.push_back(entry.second);
    }
  }
  return all;
}

void InstallHii() {
  static Database database{Exported<NewPackageList>,
                           Exported<RemovePackageList>,
                           Exported<UpdatePackageList>,
                           Exported<ListPackageLists>,
                           Exported<ExportPackageLists>,
                           Exported<RegisterPackageNotify>,
                           Exported<UnregisterPackageNotify>,
                           nullptr,
                           nullptr,
                           nullptr,
                           Exported<GetPackageListHandle>};
  static Strings strings{Exported<NewString>, Exported<GetString>, Exported<SetString>, Exported<GetLanguages>};
  static EFI_HII_FONT_PROTOCOL font{.StringToImage = Exported<StringToImage>, .GetGlyph = Exported<GetGlyph>};
  static Collation collation{nullptr, Exported<MetaiMatch>, Exported<ShiftCase<u'A', u'a'>>,
                             Exported<ShiftCase<u'a', u'A'>>};
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(database);
  (void)InstallProtocol(strings);
  (void)InstallProtocol(font);
  (void)InstallProtocol(collation);
}

}  // namespace host
