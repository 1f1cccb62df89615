#include "engine/core/settings/save.h"

#include "engine/core/boot/legacy_groups.h"
#include "engine/core/front_end.h"
#include "engine/core/hooks.h"
#include "engine/core/post_manager.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "platform/algorithm.h"
#include "platform/contracts/milestones.h"
#include "platform/debug.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr GUI_MSGBOX_REQUEST kAskToDiscard = BoxOf(Str::LoadPreviousValues, Str::LoadPreviousValuesQuestion);
constexpr GUI_MSGBOX_REQUEST kAskToQuit = BoxOf(Str::ExitWithoutSaving, Str::ExitWithoutSavingQuestion);
constexpr GUI_MSGBOX_REQUEST kAskToSaveAndReset = BoxOf(Str::SaveAndReset, Str::SaveAndResetQuestion);

// What a save writes besides the cached variables: the change log, the boot and driver orders and their options.
constexpr uint64_t kSaveReserve = 16 << 10;

/// The room that a save may take in the variable store: every variable that it writes, as a new record.
uint64_t RoomForSave() {
  uint64_t room = kSaveReserve;
  for (VariableIndex index = 0; index < Model().variables.size(); ++index)
    room += StoredSize(Model().variables[index].name, CachedVariable(index).size());
  return room;
}

/// Keeps the first failure of steps that must all be tried.
struct FirstError {
  EFI_STATUS status = EFI_SUCCESS;

  void operator+=(EFI_STATUS next) { status = EFI_ERROR(status) ? status : next; }
};

[[nodiscard]] EFI_STATUS StoreAttributes(const OptionList& list, const BOOT_OPTION& option) {
  Buffer value = ReadOptionVariable(list.prefix, option.number);
  return WriteAt(value, 0, option.attributes) ? WriteOptionVariable(list.prefix, option.number, value) : EFI_SUCCESS;
}

/// The options that the cached order names are active. The others fill its "Disabled" places, except those that
/// the stored order lacks too: nobody has disabled them.
std::vector<uint16_t> SettleOrder(OptionList& list) {
  std::vector<uint16_t> order = list.CachedOrder();
  const std::vector<uint16_t> stored = list.order.ReadList<uint16_t>();
  for (BOOT_OPTION& option : list.options) {
    const bool listed = Contains(order, option.number);
    if (option.Hidden() || (!listed && !Contains(stored, option.number))) continue;
    option.attributes = listed ? option.attributes | LOAD_OPTION_ACTIVE : option.attributes & ~LOAD_OPTION_ACTIVE;
    if (const auto place = IndexOf(order, list.freeNumber); place && !listed) order[*place] = option.number;
  }
  std::erase(order, list.freeNumber);
  return order;
}

[[nodiscard]] EFI_STATUS SaveOrder(OptionList& list) {
  if (!list.built || (list.CachedOrder().empty() && !list.options.empty())) return EFI_SUCCESS;
  const std::vector<uint16_t> order = SettleOrder(list);
  FirstError result;
  for (const BOOT_OPTION& option : list.options) result += StoreAttributes(list, option);
  if (&list == &BootOptionList && !SameBytes(list.order.Read(), BytesIn(order)))
    SignalGuidEvent(BOOT_ORDER_CHANGED_GUID);
  result += list.order.Update(BytesIn(order));
  std::erase_if(list.deleted, [&](const BOOT_OPTION& option) {
    const EFI_STATUS status = WriteOptionVariable(list.prefix, option.number, {});
    result += status;
    return !EFI_ERROR(status);
  });
  return result.status;
}

[[nodiscard]] EFI_STATUS SaveVariable(VariableIndex index) {
  switch (index) {
    case Var::BootOrder: return SaveOrder(BootOptionList);
    case Var::DriverOrder: return SaveOrder(DriverOptionList);
    case Var::LegacyOrder: return BootOptionList.built ? SaveLegacyDevOrder() : EFI_SUCCESS;
    default: return CachedVariable(index).empty() ? EFI_SUCCESS : WriteSetupVariable(index, CachedVariable(index));
  }
}

/// The variables that could not be written.
std::vector<VariableIndex> SaveEveryVariable() {
  std::vector<VariableIndex> failed;
  for (VariableIndex index = 0; index < Model().variables.size(); ++index) {
    if (const EFI_STATUS status = SaveVariable(index); EFI_ERROR(status)) {
      DebugPrint("setup: saving %s - %r\n", Model().variables[index].name, status);
      failed.push_back(index);
    }
  }
  return failed;
}

/// Besides every no-submit-if, the inconsistent-ifs of the page in front refuse the save, and its warning-ifs warn.
bool RefusedByFormChecks() {
  const PAGE_RECORD* shown = gFrontEnd ? GetPageRecord(gFrontEnd->CurrentAdvancedPageIndex()) : nullptr;
  if (shown && !shown->handle) shown = nullptr;
  if ((shown && CheckInconsistentIf(*shown)) || CheckNoSubmitIf()) return true;
  if (shown) ShowPageWarnings(*shown);
  return false;
}

void RestoreDeletedOptions() {
  for (OptionList* list : {&BootOptionList, &DriverOptionList}) {
    for (BOOT_OPTION& option : std::exchange(list->deleted, {})) list->options.push_back(std::move(option));
  }
  if (BootOptionList.built) PublishOptionCounts();
}

}  // namespace

uint64_t StoredSize(std::u16string_view name, size_t size) {
  // A header in the platform's store: 60 bytes where variables are authenticated, and its alignment.
  constexpr uint64_t kHeader = 64;
  return kHeader + (name.size() + 1) * sizeof(char16_t) + size;
}

// A write that the store has no room for makes the platform's variable service rewrite the whole store, compacted: it
// erases the store and writes it back. A power cut during that rewrite can leave a chip that never starts again.
bool StoreHasRoom(uint64_t bytes) {
  uint64_t total = 0, remaining = 0, largest = 0;
  if (!gRT->QueryVariableInfo || EFI_ERROR(gRT->QueryVariableInfo(kStoredVariable, &total, &remaining, &largest)))
    return true;
  if (remaining >= bytes) return true;
  DebugPrint("setup: the variable store has %lu bytes left, %lu are needed\n", remaining, bytes);
  return false;
}

SaveResult SaveChanges(const GUI_MSGBOX_REQUEST* confirmation, const SaveRecord& record) {
  if (!Confirm(confirmation) || RefusedByFormChecks()) return SaveResult::Refused;
  if (!StoreHasRoom(RoomForSave())) return SaveResult::NoRoom;
  if (record && EFI_ERROR(record())) return SaveResult::Unrecorded;
  SignalGuidEvent(milestone::kBeforeSave);
  const auto request = FindVarStoreF017();
  // Without it the platform would not hear of the reset that it is to do.
  const bool requestLost =
      request && gSave.resetPending && EFI_ERROR(SetVarCacheValue(*request, 0, BytesOf<uint16_t>(1)));
  std::vector<VariableIndex> failed = SaveEveryVariable();
  if (requestLost) failed.push_back(*request);
  gSave.keptLanguage = ToVector(ReadSetupVariable(Var::Language));
  CallSubmittedCallbacks([&](const CONTROL_RECORD& control) { return !Contains(failed, control.variable); });
  InvokeHook(Hook::Saved);
  SignalGuidEvent(milestone::kAfterSave);
  return failed.empty() ? SaveResult::Saved : SaveResult::Failed;
}

bool SettleSave(SaveResult result) {
  // A failed save has stored the other variables, so no discard may call off the reset that they need.
  if (WroteAnything(result)) gSave.saved = true;
  if (FailedToWrite(result)) Inform(Text(Str::Error), Text(Str::SaveFailed));
  if (result == SaveResult::NoRoom) Inform(Text(Str::Error), Text(Str::VariableStoreFull));
  return result == SaveResult::Saved;
}

bool SaveChangesAndReset() {
  if (!SettleSave(SaveChanges(&kAskToSaveAndReset))) return false;
  gSave.resetPending = true;
  return true;
}

void DiscardChanges(bool confirm) {
  if (confirm && !Confirm(&kAskToDiscard)) return;
  RestoreDeletedOptions();
  FreeVarCache();
  // A variable that is not stored, or stored short, gets the defaults with which setup started. One that cannot be
  // cached is read from storage as it is needed.
  if (const EFI_STATUS status = BuildVarCache(LoadedStandardDefaults()); EFI_ERROR(status))
    DebugPrint("setup: discarding - %r\n", status);
  if (!gSave.keptLanguage.empty()) {
    // The language is stored as it is chosen. Where the old one cannot be put back, the new one stays in force.
    if (SameBytes(CachedVariable(Var::Language), gSave.keptLanguage) ||
        !EFI_ERROR(WriteSetupVariable(Var::Language, gSave.keptLanguage))) {
      gCurrentLanguage = AsciiIn(gSave.keptLanguage);
    } else {
      Inform(Text(Str::Error), Text(Str::SaveFailed));
    }
  }
  InvokeHook(Hook::Discarded);
  PublishLegacyDeviceCount();
  if (!gSave.saved) gSave.resetPending = false;
  CallFormCallbacks(CallbackAction::Retrieve);
  SignalGuidEvent(milestone::kAfterDiscard);
}

bool ExitWithoutSaving() {
  if (!Confirm(&kAskToQuit)) return false;
  DiscardChanges(false);
  gSave.saved = false;
  return true;
}

}  // namespace engine
