// The user's defaults: a count, then a record and the data for each variable.
#include "engine/core/hooks.h"
#include "engine/core/passwords.h"
#include "engine/core/settings/save.h"
#include "platform/debug.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr size_t kNameLength = 40;

struct [[gnu::packed]] SNAPSHOT_RECORD {
  uint32_t Index;
  uint16_t Size;
  uint8_t Guid[sizeof(EFI_GUID)];
  uint8_t Name[kNameLength * sizeof(char16_t)];

  bool Names(const VARIABLE_RECORD& variable) const {
    return SameBytes(Guid, BytesOf(variable.guid)) && TextIn(Name) == variable.name.substr(0, kNameLength - 1);
  }
};
static_assert(sizeof(SNAPSHOT_RECORD) == 102);

/// The snapshot itself, and what describes the devices rather than the settings.
constexpr VariableIndex kLeftOut[] = {Var::Snapshot,    Var::DriveList,       Var::BootOrder,
                                      Var::LegacyOrder, Var::BootOptionCount, Var::BootEntryCount};

std::optional<VariableIndex> VariableFor(const SNAPSHOT_RECORD& record) {
  const auto& variables = Model().variables;
  if (record.Index < variables.size() && record.Names(variables[record.Index]) &&
      CachedVariable(record.Index).size() == record.Size)
    return +record.Index;
  return IndexIf(variables, [&record](const VARIABLE_RECORD& variable) {
    return variable.size == record.Size && record.Names(variable);
  });
}

}  // namespace

EFI_STATUS SaveSettingsSnapshot() {
  ByteWriter snapshot;
  uint32_t count = 0;
  snapshot.U32(count);
  for (VariableIndex index = 0; index < Model().variables.size(); ++index) {
    const Bytes data = CachedVariable(index);
    if (Contains(kLeftOut, index) || data.size() > UINT16_MAX) continue;
    const VARIABLE_RECORD& variable = Model().variables[index];
    SNAPSHOT_RECORD record{index, static_cast<uint16_t>(data.size())};
    CopyBytes(record.Guid, BytesOf(variable.guid));
    CopyBytes(record.Name, BytesIn(variable.name.substr(0, kNameLength - 1)));
    // The user's defaults hold no password.
    const size_t hidden = index == Var::Passwords ? std::min(kPasswordsEnd, data.size()) : 0;
    snapshot.Write(record).Zeros(hidden).Append(data.subspan(hidden)).Patch(0, ++count);
  }
  if (!StoreHasRoom(StoredSize(Model().variables[Var::Snapshot].name, snapshot.View().size()))) return EFI_VOLUME_FULL;
  return WriteSetupVariable(Var::Snapshot, snapshot.View());
}

void RestoreSettingsSnapshot() {
  const Buffer snapshot = CopyVarCacheEntry(Var::Snapshot);
  if (snapshot.empty()) return;
  ByteReader in(snapshot);
  for (uint32_t left = in.U32().value_or(0); left > 0; --left) {
    const auto record = in.Read<SNAPSHOT_RECORD>();
    const auto data = record ? in.Take(record->Size) : std::nullopt;
    if (!data) break;
    // What setup never writes is the machine's state, such as a count or the access level, and has moved on since.
    const auto index = VariableFor(*record);
    if (!index || Contains(kLeftOut, *index) || Model().variables[*index].flags.neverWritten) continue;
    // The passwords are no defaults: they stay as they are now, whatever an older snapshot holds. A variable that
    // was empty, such as an order without options or a storage that no form used, has nothing to give back.
    const size_t from = *index == Var::Passwords ? std::min(kPasswordsEnd, data->size()) : 0;
    if (data->size() <= from) continue;
    if (const EFI_STATUS status = WriteVarCacheEntry(Caches().current, *index, from, data->subspan(from));
        EFI_ERROR(status))
      DebugPrint("setup: restoring %s - %r\n", Model().variables[*index].name, status);
  }
  InvokeHook(Hook::SnapshotRestored);
  gSave.resetPending = true;
}

}  // namespace engine
