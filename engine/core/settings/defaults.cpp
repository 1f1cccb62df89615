#include "engine/core/settings/defaults.h"

#include "engine/core/boot/legacy_groups.h"
#include "engine/core/hooks.h"
#include "engine/core/passwords.h"
#include "engine/core/post_manager.h"
#include "engine/core/settings/nvar_store.h"
#include "engine/core/settings/save.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/driver_call.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/parser.h"
#include "platform/contracts/engine_variables.h"
#include "platform/contracts/milestones.h"

namespace engine {
namespace {

/// State rather than settings: loading the defaults passes them over.
constexpr VariableIndex kWithoutDefaults[] = {Var::Language,          Var::Snapshot,        Var::DriveSecurity,
                                              Var::DeleteBootOption,  Var::AddBootOption,   Var::DriveCount,
                                              Var::LegacyDeviceCount, Var::AddDriverOption, Var::DeleteDriverOption};

void ApplyNvarDefault(VariableIndex index, Bytes store, Buffer& entry) {
  const VARIABLE_RECORD& variable = Model().variables[index];
  Buffer found = CopyOf(NvarGetVariable(store, variable.name, variable.guid).value_or(Bytes()));
  if (index == Var::Passwords && std::min(found.size(), entry.size()) >= sizeof(ENGINE_SETUP))
    CopyBytes(found, Bytes(entry).first(kPasswordsEnd));
  if (entry.size() < found.size()) {
    entry = std::move(found);
  } else {
    CopyBytes(entry, found);
  }
}

void OverlayStore(VarCache& cache, const Variable& store) {
  const Buffer image = store.Read();
  for (VariableIndex index = 0; index < cache.size(); ++index) ApplyNvarDefault(index, image, cache[index]);
  for (const VariableIndex order : {Var::BootOrder, Var::LegacyOrder, Var::DriverOrder}) cache[order] = {};
}

/// A default order may name options that have gone and lack new ones. It sets the sequence of those that exist.
[[nodiscard]] EFI_STATUS ApplyDefaultOrder(OptionList& list, Bytes defaults) {
  std::vector<uint16_t> order;
  for (const uint16_t number : ElementsIn<uint16_t>(defaults)) {
    if (list.Find(number)) AppendOnce(order, number);
  }
  const std::vector<uint16_t> current = list.CachedOrder();
  for (const uint16_t number : current) {
    if (list.Find(number)) AppendOnce(order, number);
  }
  order.resize(std::max(order.size(), current.size()), list.freeNumber);
  return WriteVarCacheEntry(Caches().current, list.orderIndex, 0, BytesIn(order));
}

/// Only the question's own bits, as the bits beside them may belong to questions that are passed over.
[[nodiscard]] EFI_STATUS CopyBitFieldDefault(const CONTROL_RECORD& control, const VarCache& defaults) {
  uint32_t value = 0;
  // Bits without a default keep their value.
  if (EFI_ERROR(ReadControlValueFrom(defaults[control.variable], control, MutableBytesOf(value)))) return EFI_SUCCESS;
  return WriteControlValueIn(Caches().current, control, BytesOf(value));
}

/// Fails only where a default that exists could not be written.
[[nodiscard]] EFI_STATUS ApplyControlDefault(const CONTROL_RECORD& control, const VarCache& defaults) {
  const uint16_t store = &defaults == &Caches().manufacturingDefaults ? EFI_HII_DEFAULT_CLASS_MANUFACTURING
                                                                      : EFI_HII_DEFAULT_CLASS_STANDARD;
  if (control.flags.callback && !EFI_ERROR(CallDefaultCallback(control, store))) return EFI_SUCCESS;
  if (control.flags.computedDefault || control.variable >= defaults.size() ||
      Contains(kWithoutDefaults, control.variable) || Model().variables[control.variable].flags.neverWritten)
    return EFI_SUCCESS;
  const Bytes entry = defaults[control.variable];
  const size_t offset = IfrGetVarOffset(control);
  if (control.flags.bitField) return CopyBitFieldDefault(control, defaults);
  const auto value =
      Slice(entry, offset,
            control.Is(ControlType::OrderedList) ? control.DefaultWidth() : IfrGetQuestionWidth(control.question));
  if (!value || value->empty() || (control.variable == Var::Passwords && offset < kPasswordsEnd)) return EFI_SUCCESS;

  switch (control.variable) {
    case Var::BootOrder: return ApplyDefaultOrder(BootOptionList, entry);
    case Var::DriverOrder: return ApplyDefaultOrder(DriverOptionList, entry);
    case Var::LegacyOrder: ApplyLegacyOrderCopy(Caches().current[Var::LegacyOrder], entry); return EFI_SUCCESS;
    default: return WriteVarCacheEntry(Caches().current, control.variable, offset, *value);
  }
}

[[nodiscard]] EFI_STATUS StorePasswordVariable() {
  const Bytes cached = CachedVariable(Var::Passwords);
  const ENGINE_SETUP value = cached.empty() ? ENGINE_SETUP{} : CompletePasswordVariable(cached);
  RETURN_IF_ERROR(WriteSetupVariable(Var::Passwords, BytesOf(value)));
  for (VarCache* defaults : {&Caches().standardDefaults, &Caches().manufacturingDefaults})
    (*defaults)[Var::Passwords] = ReadSetupVariable(Var::Passwords);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS LoadDefaults() {
  VarCaches& caches = Caches();
  if (Model().variables.size() < Var::FixedCount) return EFI_NOT_READY;
  caches.standardDefaults.clear();
  caches.manufacturingDefaults.clear();
  for (VariableIndex index = 0; index < Model().variables.size(); ++index) {
    caches.manufacturingDefaults.push_back(CopyOf(caches.standardDefaults.emplace_back(ReadSetupVariable(index))));
  }
  for (const PAGE_RECORD& page : Model().pages) {
    if (page.handle) SeedPageControlDefaults(page);
  }
  OverlayStore(caches.standardDefaults, kStdDefaults);
  OverlayStore(caches.manufacturingDefaults, kMfgDefaults);

  gSave.keptLanguage = ToVector(ReadSetupVariable(Var::Language));
  caches.standardDefaults[Var::BootOrder] = kDefaultBootOrder.Read();
  caches.standardDefaults[Var::DriverOrder] = kDefaultDriverOrder.Read();
  caches.standardDefaults[Var::LegacyOrder] = ReorderLegacyDevOrder(kDefaultLegacyDevOrder.Read());
  InvokeHook(Hook::DefaultsLoaded);
  return EFI_SUCCESS;
}

void ApplyDefaultsToCache(const VarCache& defaults, const GUI_MSGBOX_REQUEST* confirmation) {
  if (Caches().current.empty() || !Confirm(confirmation)) return;
  bool allApplied = true;
  {
    const DriverCall mayUseBrowserCallback;
    for (const PAGE_RECORD& page : Model().pages) {
      for (const CONTROL_RECORD* control : page.controls) {
        // One setting that cannot take its default keeps its value, and the others still take theirs.
        if (page.handle && control->question && EFI_ERROR(ApplyControlDefault(*control, defaults))) allApplied = false;
      }
    }
    SignalGuidEvent(milestone::kDefaultsLoaded);
  }
  if (!allApplied) Inform(Text(Str::Error), Text(Str::DefaultsNotLoaded));
  PublishLegacyDeviceCount();
  gSave.resetPending = true;
  InvokeHook(Hook::DefaultsApplied);
}

EFI_STATUS OpenFormsWithDefaults() {
  RETURN_IF_ERROR(ParseHiiFormSets());
  RETURN_IF_ERROR(LoadDefaults());
  RETURN_IF_ERROR(BuildVarCache(&Caches().standardDefaults));
  CallFormCallbacks(CallbackAction::Retrieve);
  return EFI_SUCCESS;
}

EFI_STATUS FirstRunSetup() {
  const OnExit forgetSeed(FreeVarCache);
  RETURN_IF_ERROR(OpenFormsWithDefaults());
  if (ReadSetupVariable(Var::Passwords).size() < sizeof(ENGINE_SETUP)) RETURN_IF_ERROR(StorePasswordVariable());
  return EFI_SUCCESS;
}

}  // namespace engine
