#include "engine/core/var_cache.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/hooks.h"
#include "engine/core/passwords.h"
#include "engine/core/strings.h"
#include "engine/forms/config_strings.h"
#include "engine/forms/control_values.h"
#include "engine/forms/options.h"
#include "platform/algorithm.h"
#include "platform/text.h"

namespace engine {
namespace {

VarCaches gCaches;
/// The stored values, read once for all the caches that are made while setup starts.
VarCache gSeed;
/// Each variable as it came into the current cache, with the fields that were stored from it or read again since. Where
/// the cache differs, the user has changed something that is not saved yet.
VarCache gAsStored;

bool IsDriverStorage(VariableIndex index) { return !IsNvramVariable(index, *GetVariableRecord(index)); }

void NoteExtracted(VariableIndex index) {
  gAsStored.resize(gCaches.current.size());
  gAsStored[index] = CopyVarCacheEntry(index);
}

/// A driver takes a routed storage for the user's decision, and some act on that, so one that neither side has changed
/// is not sent back.
bool IsAsExtracted(VariableIndex index, Bytes value) {
  return index < gAsStored.size() && IsDriverStorage(index) && !value.empty() && SameBytes(gAsStored[index], value) &&
         SameBytes(ReadSetupVariable(index), value);
}

/// Null for an index that the cache lacks.
VAR_CACHE_ENTRY* FilledEntry(VarCache& cache, VariableIndex index) {
  if (index >= cache.size()) return nullptr;
  if (!cache[index].HasBlock()) {
    cache[index] = ReadSetupVariable(index);
    if (&cache == &gCaches.current) NoteExtracted(index);
  }
  return &cache[index];
}

[[nodiscard]] EFI_STATUS ReplaceEntry(VariableIndex index, Bytes value) {
  if (index >= gCaches.current.size()) return EFI_INVALID_PARAMETER;
  auto copy = Buffer::CopyOf(value);
  if (!copy) return EFI_OUT_OF_RESOURCES;
  gCaches.current[index] = std::move(*copy);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS SetLanguage(size_t position) {
  if (position >= LanguageList.size()) return EFI_INVALID_PARAMETER;
  return ReplaceEntry(Var::Language, ByteWriter().Text(LanguageList[position].code).View());
}

void LanguageCodeToIndex(Bytes code, MutableBytes value) {
  const auto position =
      IndexIf(LanguageList, [code](const LANGUAGE_ENTRY& language) { return language.code == AsciiIn(code); });
  if (!position) return;
  std::fill(value.begin(), value.end(), 0);
  CopyBytes(value, BytesOf(static_cast<uint16_t>(*position)));
}

[[nodiscard]] EFI_STATUS EditOrderValue(const OptionList& list, size_t offset, uint16_t number) {
  std::vector<uint16_t> order(list.options.size());
  const MutableBytes bytes = MutableBytesAt(order.data(), BytesIn(order).size());
  // An order that is not cached reads as empty, and the edit starts from that.
  (void)ReadVarCacheEntry(gCaches.current, list.orderIndex, 0, bytes);
  if (!EditOrder(order, offset / sizeof number, number, list.freeNumber)) return EFI_INVALID_PARAMETER;
  return WriteVarCacheEntry(gCaches.current, list.orderIndex, 0, bytes);
}

/// Every option has a question, so a stored order that lacks some is filled up with "Disabled".
void MarkDisabledOptions(OptionList& list) {
  std::vector<uint16_t> order = list.CachedOrder();
  if (order.empty()) return;
  for (uint16_t& number : order) {
    if (const BOOT_OPTION* option = list.Find(number); option && !option->Active() && !option->Hidden())
      number = list.freeNumber;
  }
  order.resize(std::max(order.size(), list.options.size()), list.freeNumber);
  // An order that cannot be rewritten stays as it was read.
  (void)WriteVarCacheEntry(gCaches.current, list.orderIndex, 0, BytesIn(order));
}

void MarkDisabledLegacyDevices() {
  const MutableBytes bytes = CachedVariable(Var::LegacyOrder);
  auto order = ParseLegacyOrder(bytes);
  if (!order) return;
  for (LEGACY_ORDER_GROUP& group : *order) {
    std::replace_if(
        group.entries.begin(), group.entries.end(),
        [](uint16_t entry) { return entry & LEGACY_ORDER_GROUP::kDisabled; }, FreeBootOptionNumber);
  }
  CopyBytes(bytes, SerializeLegacyOrder(*order));
}

/// A stored value that is shorter than its variable's layout lacks the settings at its end. They take their defaults,
/// and the next save stores the whole layout. Texts and lists are as long as their contents.
void CompleteShortValue(VariableIndex index, Buffer& entry, Bytes defaults) {
  constexpr VariableIndex kVariableLength[] = {Var::Language, Var::Snapshot, Var::BootOrder, Var::LegacyOrder,
                                               Var::DriverOrder};
  const VARIABLE_RECORD* record = GetVariableRecord(index);
  if (!record || entry.empty() || entry.size() >= record->size || Contains(kVariableLength, index) ||
      record->flags.cacheOnly || !IsNvramVariable(index, *record))
    return;
  const size_t end = entry.size();
  if (!entry.Resize(record->size)) return;
  if (index == Var::Passwords) {
    CopyBytes(entry, BytesOf(CompletePasswordVariable(Bytes(entry).first(end), defaults)));
  } else if (defaults.size() > end) {
    CopyBytes(MutableBytes(entry).subspan(end), defaults.subspan(end));
  }
}

/// The language and the orders have their defaults elsewhere.
bool HasFormDefault(const CONTROL_RECORD& control) {
  constexpr VariableIndex kWithout[] = {Var::Language, Var::BootOrder, Var::LegacyOrder, Var::None};
  return control.DefaultWidth() != 0 && control.question && !Contains(kWithout, control.variable);
}

/// Whether an ordered list's value names one of its options before its first empty element.
bool NamesAnOption(Bytes value, size_t elementSize, const IfrOptions& options) {
  for (size_t at = 0; at + elementSize <= value.size(); at += elementSize) {
    const uint64_t element = NumberIn(value.subspan(at, elementSize));
    if (element == 0) return false;
    if (FindBy(options.list, &IfrOption::value, element)) return true;
  }
  return false;
}

/// An ordered list whose stored value names none of its options shows them all, and the next save stores them: in the
/// order of its default where that names some, else in the form's own.
void FillUnsetOrderedList(const CONTROL_RECORD& control) {
  constexpr VariableIndex kKeptApart[] = {Var::Language, Var::BootOrder, Var::LegacyOrder, Var::DriverOrder, Var::None};
  if (!control.Is(ControlType::OrderedList) || !control.question || Contains(kKeptApart, control.variable)) return;
  const size_t size = IfrGetElementInfo(control).size;
  const IfrOptions options = IfrGetOptions(control);
  std::vector<uint8_t> value(GetControlValueWidth(control));
  // A variable that is not there at all is left to its driver.
  if (size == 0 || size > sizeof(uint64_t) || options.list.empty() ||
      EFI_ERROR(ReadControlValueIn(gCaches.current, control, value)) || NamesAnOption(value, size, options))
    return;
  std::fill(value.begin(), value.end(), 0);
  if (NamesAnOption(control.standardDefault, size, options)) {
    CopyBytes(value, control.standardDefault);
  } else {
    for (size_t place = 0; place < options.list.size() && (place + 1) * size <= value.size(); ++place)
      CopyBytes(MutableBytes(value).subspan(place * size), BytesOf(options.list[place].value).first(size));
  }
  // A list that cannot take them stays as it was read.
  (void)WriteControlValueIn(gCaches.current, control, value);
}

void FillUnsetOrderedLists(const PAGE_RECORD& page) {
  for (const CONTROL_RECORD* control : page.controls) FillUnsetOrderedList(*control);
}

}  // namespace

VarCaches& Caches() { return gCaches; }

Buffer ReadSetupVariable(VariableIndex index) {
  VARIABLE_RECORD* record = GetVariableRecord(index);
  Buffer value;
  if (!record) return value;
  if (record->flags.cacheOnly) return CopyVarCacheEntry(index);
  if (!IsNvramVariable(index, *record)) {
    // What the driver's answer leaves out stays as cached. A storage that its driver does not give reads as empty.
    Buffer answer = CopyVarCacheEntry(index);
    if (!EFI_ERROR(ExtractVariableConfig(index, 0, record->size, answer))) value = std::move(answer);
  } else if (uint32_t attributes = 0; !EFI_ERROR(record->InNvram().Read(value, &attributes))) {
    // Values that the operating system chose are not the user's, and the next store replaces them.
    if (!IsOwnCopy(record->InNvram().attributes, attributes)) return {};
    record->attributes = attributes;  // A write with any others would be refused.
  }
  return value;
}

EFI_STATUS StoreSetupVariable(VariableIndex index, Bytes value) {
  const VARIABLE_RECORD* record = GetVariableRecord(index);
  if (!record || value.empty()) return EFI_INVALID_PARAMETER;
  if (record->flags.neverWritten) return EFI_SUCCESS;
  if (!IsNvramVariable(index, *record)) return RouteVariableConfig(index, value);
  const Variable stored = record->InNvram();
  const EFI_STATUS status = stored.Write(value);
  // A variable that is read-only until the next reset is stored already when it holds these bytes.
  return status == EFI_WRITE_PROTECTED && SameBytes(stored.Read(), value) ? EFI_SUCCESS : status;
}

EFI_STATUS WriteSetupVariable(VariableIndex index, Bytes value) {
  if (!IsAsExtracted(index, value)) RETURN_IF_ERROR(StoreSetupVariable(index, value));
  RefreshVarCacheEntry(index);
  return EFI_SUCCESS;
}

EFI_STATUS GetVarCacheValue(VariableIndex index, size_t offset, MutableBytes value, bool fromDefaults) {
  VarCache& cache = fromDefaults || gCaches.current.empty() ? gCaches.standardDefaults : gCaches.current;
  RETURN_IF_ERROR(ReadVarCacheEntry(cache, index, offset, value));
  if (index == Var::Language) LanguageCodeToIndex(cache[index], value);
  return EFI_SUCCESS;
}

EFI_STATUS SetVarCacheValueNoHook(VariableIndex index, size_t offset, Bytes value) {
  if (value.empty()) return EFI_INVALID_PARAMETER;
  const auto word = static_cast<uint16_t>(NumberIn(value));
  switch (index) {
    case Var::Language: return SetLanguage(word);
    case Var::BootOrder: return EditOrderValue(BootOptionList, offset, word);
    case Var::DriverOrder: return EditOrderValue(DriverOptionList, offset, word);
    case Var::LegacyOrder: {
      const auto order = SetBootOrderEntry(word, offset);
      return order ? ReplaceEntry(index, *order) : EFI_INVALID_PARAMETER;
    }
    default: return WriteVarCacheEntry(gCaches.current, index, offset, value);
  }
}

EFI_STATUS SetVarCacheValue(VariableIndex index, size_t offset, Bytes value) {
  Buffer language = index == Var::Language ? CopyVarCacheEntry(index) : Buffer();
  RETURN_IF_ERROR(SetVarCacheValueNoHook(index, offset, value));
  // The language is stored as it is chosen, so one that cannot be stored is not chosen either.
  if (const EFI_STATUS status = index == Var::Language ? WriteSetupVariable(index, CachedVariable(index)) : EFI_SUCCESS;
      EFI_ERROR(status)) {
    if (!language.empty()) gCaches.current[index] = std::move(language);
    return status;
  }
  // The counts and selections that drive the lists are no settings, so writing them changes nothing.
  if (IsSettingVariable(index)) {
    InvokeHook(Hook::ValueChanged);
    gCaches.valuesChanged = true;
  }
  return EFI_SUCCESS;
}

EFI_STATUS ReadVarCacheEntry(VarCache& cache, VariableIndex index, size_t offset, MutableBytes value) {
  const VAR_CACHE_ENTRY* entry = value.empty() ? nullptr : FilledEntry(cache, index);
  if (!entry || entry->empty()) return EFI_INVALID_PARAMETER;
  std::fill(value.begin(), value.end(), 0);
  CopyBytes(value, Bytes(*entry).subspan(std::min(offset, entry->size())));
  return EFI_SUCCESS;
}

EFI_STATUS WriteVarCacheEntry(VarCache& cache, VariableIndex index, size_t offset, Bytes value) {
  VAR_CACHE_ENTRY* entry = value.empty() ? nullptr : FilledEntry(cache, index);
  if (!entry) return EFI_INVALID_PARAMETER;
  if (!entry->Resize(std::max(entry->size(), offset + value.size()))) return EFI_OUT_OF_RESOURCES;
  CopyBytes(MutableBytes(*entry).subspan(offset), value);
  return EFI_SUCCESS;
}

MutableBytes CachedVariable(VariableIndex index) {
  return index < gCaches.current.size() ? MutableBytes(gCaches.current[index]) : MutableBytes();
}

Buffer CopyVarCacheEntry(VariableIndex index) { return CopyOf(CachedVariable(index)); }

Buffer GetVariableByIndex(VariableIndex index) {
  const bool filled = index < gCaches.current.size() && gCaches.current[index].HasBlock();
  return filled ? CopyVarCacheEntry(index) : ReadSetupVariable(index);
}

bool IsUnsavedChange(VariableIndex index, size_t offset, size_t width) {
  if (index >= gAsStored.size()) return false;
  const auto known = Slice(Bytes(gAsStored[index]), offset, width);
  const auto cached = Slice(Bytes(CachedVariable(index)), offset, width);
  return known && cached && !SameBytes(*known, *cached);
}

void NoteStoredBytes(VariableIndex index, size_t offset, Bytes value) {
  if (index >= gCaches.current.size()) return;
  gAsStored.resize(gCaches.current.size());
  Buffer& known = gAsStored[index];
  if (known.size() < offset + value.size() && !known.Resize(offset + value.size())) return;
  CopyBytes(MutableBytes(known).subspan(offset), value);
}

bool HoldsUnsavedChange(VariableIndex index, Bytes value, Bytes before) {
  const Bytes stored = index < gAsStored.size() ? Bytes(gAsStored[index]) : Bytes();
  const auto at = [](Bytes bytes, size_t offset) -> uint8_t { return offset < bytes.size() ? bytes[offset] : 0; };
  for (size_t offset = 0; offset < std::max(value.size(), before.size()); ++offset) {
    const uint8_t now = at(value, offset);
    if (now != at(before, offset) && (offset >= stored.size() || now != stored[offset])) return true;
  }
  return false;
}

bool IsSettingVariable(VariableIndex index) { return FixedVariableAt(index).role == VarRole::Setting; }

void RefreshVarCacheEntry(VariableIndex index) {
  // Without a cache the entry is left alone below.
  if (gCaches.current.empty()) (void)BuildVarCache();
  if (index >= gCaches.current.size()) return;
  if (Buffer stored = ReadSetupVariable(index); !stored.empty()) {
    gCaches.current[index] = std::move(stored);
    NoteExtracted(index);
  }
  // A save takes every number that it finds in a cached order for an active option.
  for (OptionList* list : {&BootOptionList, &DriverOptionList}) {
    if (list->orderIndex == index) MarkDisabledOptions(*list);
  }
}

EFI_STATUS AllocateVarCache(VarCache& cache) {
  const size_t count = Model().variables.size();
  if (gSeed.size() != count || gBoot.state <= BootFlowState::InSetup) {
    VarCache seed;
    for (VariableIndex index = 0; index < count; ++index) seed.push_back(ReadSetupVariable(index));
    gSeed = std::move(seed);
  } else if (Var::DynamicPageCount < count) {
    gSeed[Var::DynamicPageCount] = ReadSetupVariable(Var::DynamicPageCount);
  }
  cache = VarCache(count);
  for (VariableIndex index = 0; index < count; ++index) {
    cache[index] = CopyOf(gSeed[index]);
    if (cache[index].size() != gSeed[index].size()) return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

EFI_STATUS BuildVarCache(const VarCache* defaults) {
  VarCache& current = gCaches.current;
  if (!current.empty()) FreeVarCache();
  current.clear();
  if (Model().variables.empty()) return EFI_NOT_READY;
  RETURN_IF_ERROR(AllocateVarCache(current));
  gAsStored.clear();
  for (VariableIndex index = 0; index < current.size(); ++index) NoteExtracted(index);

  EFI_STATUS status = EFI_SUCCESS;
  for (size_t index = 0; defaults && index < std::min(current.size(), defaults->size()); ++index) {
    if (current[index].empty() && EFI_ERROR(ReplaceEntry(index, (*defaults)[index]))) status = EFI_OUT_OF_RESOURCES;
    CompleteShortValue(index, current[index], (*defaults)[index]);
  }
  MarkDisabledOptions(BootOptionList);
  MarkDisabledOptions(DriverOptionList);
  MarkDisabledLegacyDevices();
  for (const PAGE_RECORD& page : Model().pages) {
    if (page.handle) FillUnsetOrderedLists(page);
  }
  return status;
}

void FreeVarCache() { gSeed.clear(); }

void ResizeVarCaches() {
  for (VarCache* cache : {&gCaches.current, &gCaches.standardDefaults, &gCaches.manufacturingDefaults, &gAsStored}) {
    if (!cache->empty()) cache->resize(Model().variables.size());
  }
}

void GrowVarCache(EFI_HII_HANDLE handle) {
  ResizeVarCaches();
  std::vector<VariableIndex> unstored;
  for (VariableIndex index = 0; index < gCaches.current.size(); ++index) {
    if (GetVariableRecord(index)->handle != handle || !gCaches.current[index].empty()) continue;
    if (FilledEntry(gCaches.current, index)->empty()) unstored.push_back(index);
    for (VarCache* defaults : {&gCaches.standardDefaults, &gCaches.manufacturingDefaults}) {
      if (!defaults->empty()) (*defaults)[index] = CopyVarCacheEntry(index);
    }
  }
  for (const PAGE_RECORD& page : Model().pages) {
    if (page.handle != handle) continue;
    SeedPageControlDefaults(page);
    for (const CONTROL_RECORD* control : page.controls) {
      if (HasFormDefault(*control) && Contains(unstored, control->variable)) {
        // A default that cannot be cached leaves the entry empty, as it was.
        (void)WriteControlValueIn(gCaches.current, *control, control->standardDefault);
      }
    }
    FillUnsetOrderedLists(page);
  }
}

void ForgetOrphanedVariables() {
  for (VarCache* cache : {&gCaches.current, &gCaches.standardDefaults, &gCaches.manufacturingDefaults}) {
    for (VariableIndex index = 0; index < cache->size(); ++index) {
      const VARIABLE_RECORD& record = *GetVariableRecord(index);
      if (!record.handle && !record.flags.cacheOnly && !IsNvramVariable(index, record)) (*cache)[index] = {};
    }
  }
}

void SeedPageControlDefaults(const PAGE_RECORD& page) {
  for (const CONTROL_RECORD* control : page.controls) {
    if (!HasFormDefault(*control)) continue;
    // A default that cannot be cached leaves the stored value as the default.
    (void)WriteControlValueIn(gCaches.manufacturingDefaults, *control, control->manufacturingDefault);
    (void)WriteControlValueIn(gCaches.standardDefaults, *control, control->standardDefault);
  }
}

}  // namespace engine
