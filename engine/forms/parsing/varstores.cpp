#include "engine/forms/parsing/varstores.h"

#include "engine/core/strings.h"
#include "engine/forms/parsing/limits.h"
#include "platform/algorithm.h"
#include "platform/language.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr const char16_t* kFormSetVariableName = u"Setup";

VariableIndex AppendVariableRecord(VARIABLE_RECORD record) {
  auto& variables = Model().variables;
  variables.push_back(std::move(record));
  if (variables.size() > kMostVariables) ShowUnrecoverableError(u"Reached OVU Maximum supported variables");
  return variables.size() - 1;
}

std::optional<VARIABLE_RECORD> Declared(Opcode opcode) {
  switch (opcode.Code()) {
    case EFI_IFR_VARSTORE_OP: {
      const auto store = opcode.As<EFI_IFR_VARSTORE>();
      return {{.guid = store.Guid,
               .name = Widen(AsciiIn(opcode.After<EFI_IFR_VARSTORE>())),
               .varStoreId = store.VarStoreId,
               .size = store.Size}};
    }
    case EFI_IFR_VARSTORE_EFI_OP: {
      const auto store = opcode.As<EFI_IFR_VARSTORE_EFI>();
      return {{.guid = store.Guid,
               .name = Widen(AsciiIn(opcode.After<EFI_IFR_VARSTORE_EFI>())),
               .attributes = store.Attributes,
               .varStoreId = store.VarStoreId,
               .flags = {.efiVarStore = true},
               .size = store.Size}};
    }
    case EFI_IFR_VARSTORE_NAME_VALUE_OP: {
      const auto store = opcode.As<EFI_IFR_VARSTORE_NAME_VALUE>();
      return {{.guid = store.Guid, .varStoreId = store.VarStoreId, .flags = {.nameValue = true}}};
    }
    default: return std::nullopt;
  }
}

bool IsUnusedFormSetVariable(const VARIABLE_RECORD& record) {
  return !record.handle && record.size == 0 && record.name == kFormSetVariableName;
}

bool CanServe(VariableIndex index, const VARIABLE_RECORD& wanted) {
  const VARIABLE_RECORD& record = Model().variables[index];
  if (record.guid != wanted.guid) return false;
  if (record.flags.nameValue) return wanted.flags.nameValue && (!record.handle || record.handle == wanted.handle);
  if (wanted.flags.nameValue) return IsUnusedFormSetVariable(record);
  return record.name == wanted.name &&
         (record.handle == wanted.handle || index == Var::Setup || IsNvramVariable(index, record) ||
          (!record.handle && record.size == wanted.size));
}

// What the setup data says about writing a variable outlives the binding.
void TakeOver(VARIABLE_RECORD& record, const VARIABLE_RECORD& wanted) {
  if (!wanted.flags.nameValue) {
    record.size = wanted.size;
  } else if (!record.flags.nameValue) {
    record.name.clear();
  }
  record.handle = wanted.handle;
  record.varStoreId = wanted.varStoreId;
  record.flags.efiVarStore = wanted.flags.efiVarStore;
  record.flags.nameValue = wanted.flags.nameValue;
}

VariableIndex NamedValue(VariableIndex storage, EFI_STRING_ID nameId, size_t width, bool holdsText) {
  VARIABLE_RECORD named = Model().variables[storage];
  const bool storageIsFree = named.name.empty();
  named.name = GetHiiString(named.handle, nameId, kDefaultLanguage).value_or(u"");
  if (named.name.empty()) return Var::None;
  named.nameId = nameId;
  named.size = width;
  named.holdsText = holdsText;

  auto index = IndexIf(Model().variables, [&](const VARIABLE_RECORD& other) {
    return other.flags.nameValue && other.guid == named.guid && other.name == named.name &&
           (!other.handle || other.handle == named.handle);
  });
  if (!index && !storageIsFree) return AppendVariableRecord(std::move(named));
  Model().variables[index.value_or(storage)] = std::move(named);
  return index.value_or(storage);
}

}  // namespace

void AddFormSetVariable(const EFI_GUID& formSet) {
  if (FindVariableByName(kFormSetVariableName, formSet) || FindVariableByName(u"setup", formSet)) return;
  AppendVariableRecord({.guid = formSet, .name = kFormSetVariableName, .attributes = kStoredVariable});
}

void VarStores::BindVarStore(Opcode opcode) {
  auto wanted = Declared(opcode);
  if (!wanted) return;
  wanted->handle = handle_;
  VariableIndex index = 0;
  while (GetVariableRecord(index) && !CanServe(index, *wanted)) ++index;
  if (VARIABLE_RECORD* record = GetVariableRecord(index)) {
    TakeOver(*record, *wanted);
  } else {
    AppendVariableRecord(*wanted);
  }
  bindings_.push_back({wanted->varStoreId, index});
}

VariableIndex VarStores::ResolveQuestionVariable(Opcode question, size_t width) {
  const auto header = question.As<EFI_IFR_QUESTION>().Question;
  const VARSTORE_BINDING* binding = FindBy(bindings_, &VARSTORE_BINDING::varStoreId, uint32_t{header.VarStoreId});
  if (!binding || header.VarStoreId == 0) return Var::None;
  if (!Model().variables[binding->variable].flags.nameValue) return binding->variable;
  return NamedValue(binding->variable, header.VarOffset, width, question.Is(EFI_IFR_STRING_OP, EFI_IFR_PASSWORD_OP));
}

}  // namespace engine
