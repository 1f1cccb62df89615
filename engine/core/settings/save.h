// What becomes of the changes in the variable cache.
#pragma once

#include <functional>

#include "engine/core/strings.h"

namespace engine {

struct SaveState {
  /// Changes were saved during this setup run.
  bool saved = false;
  /// The platform must be reset when setup ends.
  bool resetPending = false;
  /// A driver asked for the reset; no discard calls it off.
  bool resetRequested = false;
  /// The stored language code, which a discard goes back to: a new one is stored as soon as it is picked.
  std::vector<uint8_t> keptLanguage;
};

inline SaveState gSave;

enum class SaveResult {
  Saved,
  /// The user said no, or a form's check did and has told why. Nothing was written.
  Refused,
  /// A variable could not be written. All others were.
  Failed,
  /// The record of the save could not be written, so nothing was.
  Unrecorded,
  /// The variable store has too little room left for what the save writes, so nothing was written.
  NoRoom,
};

/// Writes what a save is about to change, once the checks have let it go on. It comes before every variable, so that
/// a cut during the save leaves no change stored that the record does not name.
using SaveRecord = std::function<EFI_STATUS()>;

/// What a variable may take in the platform's store: its header, its name and its value.
uint64_t StoredSize(std::u16string_view name, size_t size);
/// Whether the variable store tells that it has that many bytes left. A platform that cannot tell is taken at its word
/// as each variable is written.
bool StoreHasRoom(uint64_t bytes);

/// Writes the record, where there is one, then every variable, changed or not; unless the variable store might not
/// hold them all.
SaveResult SaveChanges(const GUI_MSGBOX_REQUEST* confirmation, const SaveRecord& record = {});
inline SaveResult SaveChangesNoPrompt(const SaveRecord& record = {}) { return SaveChanges(nullptr, record); }
/// Whether the save wrote anything, which then needs its reset.
inline bool WroteAnything(SaveResult result) { return result == SaveResult::Saved || result == SaveResult::Failed; }
/// Whether something could not be written, which the user must be told.
inline bool FailedToWrite(SaveResult result) {
  return result == SaveResult::Failed || result == SaveResult::Unrecorded;
}
/// What the text-mode screens make of a save: a failure is told. True when saved.
bool SettleSave(SaveResult result);
/// Asks, saves, and leaves a reset pending.
bool SaveChangesAndReset();

/// Reads every value from its storage again.
void DiscardChanges(bool confirm);
/// Asks and discards. True when setup is to end.
bool ExitWithoutSaving();

/// Stores the current cache as the user's defaults; EFI_VOLUME_FULL, storing nothing, where the store might not hold
/// it.
[[nodiscard]] EFI_STATUS SaveSettingsSnapshot();
/// Copies them back into the cache. Variables are matched by GUID, name and size, so their order may have changed.
void RestoreSettingsSnapshot();

}  // namespace engine
