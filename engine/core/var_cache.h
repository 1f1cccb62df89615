// The cached values of the setup variables. Every setting is edited here, and reaches storage only when it is saved.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// The whole value of one variable. One without a block was never filled and is read from storage when it is needed;
/// one that was emptied (an order whose options were all deleted) keeps its block and stays empty.
using VAR_CACHE_ENTRY = Buffer;
/// One entry for each variable; no entries at all until it is built.
using VarCache = std::vector<VAR_CACHE_ENTRY>;

struct VarCaches {
  VarCache current;
  VarCache standardDefaults;
  VarCache manufacturingDefaults;
  bool valuesChanged = false;  ///< A setting was written.
};
VarCaches& Caches();
/// The standard defaults, once they are loaded.
inline const VarCache* LoadedStandardDefaults() {
  return Caches().standardDefaults.empty() ? nullptr : &Caches().standardDefaults;
}

/// The stored value, from NVRAM or from the owning driver; empty when it cannot be read.
Buffer ReadSetupVariable(VariableIndex index);
/// Stores a whole value, unless the variable is never written. The cache is left alone.
[[nodiscard]] EFI_STATUS StoreSetupVariable(VariableIndex index, Bytes value);
/// Stores a whole value and re-reads the cache entry, which `value` may be. A driver's storage is only re-read when the
/// value is the one that came from the driver.
[[nodiscard]] EFI_STATUS WriteSetupVariable(VariableIndex index, Bytes value);

/// Reads past an entry's end give zeros. The language reads as its position in the language list.
[[nodiscard]] EFI_STATUS GetVarCacheValue(VariableIndex index, size_t offset, MutableBytes value,
                                          bool fromDefaults = false);
/// The setter of every control. The language is given as a position and stored at once; an order is edited one
/// position at a time, and keeps each option once.
[[nodiscard]] EFI_STATUS SetVarCacheValue(VariableIndex index, size_t offset, Bytes value);
/// The same without the immediate store, the change hook and the values-changed flag.
[[nodiscard]] EFI_STATUS SetVarCacheValueNoHook(VariableIndex index, size_t offset, Bytes value);

template <PlainData T>
std::optional<T> GetVarCacheAs(VariableIndex index, size_t offset = 0) {
  T value{};
  return EFI_ERROR(GetVarCacheValue(index, offset, MutableBytesOf(value))) ? std::nullopt : std::optional(value);
}

/// Plain access to any cache. An empty entry is filled from storage first; a write may grow the entry.
[[nodiscard]] EFI_STATUS ReadVarCacheEntry(VarCache& cache, VariableIndex index, size_t offset, MutableBytes value);
[[nodiscard]] EFI_STATUS WriteVarCacheEntry(VarCache& cache, VariableIndex index, size_t offset, Bytes value);

/// A view of a current entry, valid until the entry is next written; empty when there is none.
MutableBytes CachedVariable(VariableIndex index);
/// A copy of a current entry; empty when there is none.
Buffer CopyVarCacheEntry(VariableIndex index);
/// A copy of the current entry, else the stored value.
Buffer GetVariableByIndex(VariableIndex index);

/// Whether the cached bytes differ from those that storage held when the cache last read or stored them: a change of
/// the user's that is not saved yet.
bool IsUnsavedChange(VariableIndex index, size_t offset, size_t width);
/// Storage and the cache now hold these bytes alike, as they were just read from storage or stored.
void NoteStoredBytes(VariableIndex index, size_t offset, Bytes value);
/// Whether `value`, a whole value of the variable, differs from `before` in a byte that storage is not known to hold
/// either: a change since then that no save has stored. Past their ends the values read as zeros.
bool HoldsUnsavedChange(VariableIndex index, Bytes value, Bytes before);
/// Whether the variable holds settings, as opposed to the counts and selections that drive the lists.
bool IsSettingVariable(VariableIndex index);

/// Re-reads one variable into the current cache, which is built first when there is none.
void RefreshVarCacheEntry(VariableIndex index);

/// A new cache of the stored values.
[[nodiscard]] EFI_STATUS AllocateVarCache(VarCache& cache);
/// Rebuilds the current cache; a variable that is not stored takes its value from `defaults`.
[[nodiscard]] EFI_STATUS BuildVarCache(const VarCache* defaults = nullptr);
/// Forgets the stored values that were read ahead, so that the next cache reads them again.
void FreeVarCache();

/// Gives each cache that exists one entry for each variable of the model.
void ResizeVarCaches();
/// Takes in the variables and defaults of a formset that was parsed while setup runs.
void GrowVarCache(EFI_HII_HANDLE handle);
/// Empties the entries of storages whose driver has gone, so that no save tries to reach them.
void ForgetOrphanedVariables();

/// Writes the defaults that a page's controls carry into both defaults caches.
void SeedPageControlDefaults(const PAGE_RECORD& page);

}  // namespace engine
