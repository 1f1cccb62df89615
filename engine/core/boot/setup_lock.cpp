#include "engine/core/boot/setup_lock.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/var_cache.h"
#include "platform/contracts/platform_requests.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/uefi/variable_policy.h"

namespace engine {
namespace {

/// While it holds `kLocked` the guarded variables are read-only. It lives until the next reset, and once made it
/// cannot be changed or deleted.
constexpr Variable kLockState{u"SetupVariablesLocked", kEngineSetup.guid, kBootTimeVariable};
constexpr uint8_t kLocked = 1;

enum class LockState : uint8_t { Unprepared, Prepared, Locked, Unenforced };
LockState gLock = LockState::Unprepared;

/// A rule, followed by what its type asks for and its name.
std::vector<uint8_t> Rule(VARIABLE_POLICY_ENTRY head, const Variable& variable, Bytes typeData = {}) {
  const std::u16string_view name = variable.name;
  const size_t nameAt = sizeof head + typeData.size();
  std::vector<uint8_t> rule(nameAt + (name.size() + 1) * sizeof(char16_t));
  head.Size = static_cast<uint16_t>(rule.size());
  head.OffsetToName = static_cast<uint16_t>(nameAt);
  head.Namespace = variable.guid;
  std::memcpy(rule.data(), &head, sizeof head);
  std::copy(typeData.begin(), typeData.end(), rule.begin() + sizeof head);
  std::memcpy(rule.data() + nameAt, name.data(), name.size() * sizeof(char16_t));
  return rule;
}

/// Read-only once the lock state says so.
std::vector<uint8_t> LockedByState(const Variable& variable) {
  ByteWriter state;
  state.Write(VARIABLE_LOCK_ON_VAR_STATE_POLICY{.Namespace = kLockState.guid, .Value = kLocked});
  state.Text(kLockState.name);
  return Rule({.LockPolicyType = VARIABLE_POLICY_ENTRY::LockOnVariableState}, variable, state.View());
}

/// Only a volatile state can be made, so that no caller can lock the variables beyond the next reset.
std::vector<uint8_t> StateRule() {
  return Rule({.AttributesMustHave = EFI_VARIABLE_BOOTSERVICE_ACCESS,
               .AttributesCantHave = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_RUNTIME_ACCESS,
               .LockPolicyType = VARIABLE_POLICY_ENTRY::LockOnCreate},
              kLockState);
}

[[nodiscard]] EFI_STATUS Register(VARIABLE_POLICY_PROTOCOL& policy, std::span<const uint8_t> rule) {
  const EFI_STATUS status = policy.RegisterVariablePolicy(reinterpret_cast<const VARIABLE_POLICY_ENTRY*>(rule.data()));
  // A rule that is there already was the platform's, which only holds the variable tighter.
  return status == EFI_ALREADY_STARTED ? EFI_SUCCESS : status;
}

std::vector<Variable> GuardedVariables() {
  std::vector<Variable> guarded;
  for (const VariableIndex index : {Var::Passwords, Var::Snapshot}) {
    if (const VARIABLE_RECORD* record = GetVariableRecord(index)) guarded.push_back(record->InNvram());
  }
  const auto* platform = Locate<PLATFORM_DATA_PROTOCOL>();
  if (platform && platform->Policy) guarded.push_back(*platform->Policy);
  return guarded;
}

LockState Prepare() {
  auto* policy = Locate<VARIABLE_POLICY_PROTOCOL>();
  if (!policy) {
    DebugPrint("setup: the platform has no variable policy, so what it starts can change the passwords\n");
    return LockState::Unenforced;
  }
  if (const EFI_STATUS status = Register(*policy, StateRule()); EFI_ERROR(status)) {
    DebugPrint("setup: the variable policy takes no rule, so what the platform starts can change the passwords - %r\n",
               status);
    return LockState::Unenforced;
  }
  size_t guarded = 0;
  for (const Variable& variable : GuardedVariables()) {
    const EFI_STATUS status = Register(*policy, LockedByState(variable));
    if (EFI_ERROR(status)) DebugPrint("setup: %s stays writable - %r\n", variable.name, status);
    guarded += !EFI_ERROR(status);
  }
  return guarded != 0 ? LockState::Prepared : LockState::Unenforced;
}

LockState Lock() {
  auto* policy = Locate<VARIABLE_POLICY_PROTOCOL>();
  bool enabled = false;
  if (!policy || EFI_ERROR(policy->IsVariablePolicyEnabled(&enabled)) || !enabled) {
    DebugPrint("setup: the variable policy is switched off, so the passwords stay writable\n");
    return LockState::Unenforced;
  }
  const EFI_STATUS status = kLockState.WriteAs(kLocked);
  // Until the platform locks its table, anyone could take the rules back; most platforms have locked it already.
  const EFI_STATUS table = policy->LockVariablePolicy();
  DebugPrint("setup: passwords read-only until the next reset - %r, rules locked - %r\n", status, table);
  return EFI_ERROR(status) ? LockState::Unenforced : LockState::Locked;
}

}  // namespace

void PrepareSetupLock() {
  if (gLock == LockState::Unprepared) gLock = Prepare();
}

void LockSetupVariables() {
  if (gLock == LockState::Prepared) gLock = Lock();
}

bool SetupVariablesLocked() { return gLock == LockState::Locked; }

void ReenterSetupAfterLock() {
  if (!SetupVariablesLocked()) return;
  DebugPrint("setup: the passwords are read-only until the next reset, which opens setup\n");
  // The request that an operating system would make outlives the reset. Without it the next start boots as usual,
  // and setup opens at a key as ever.
  Variable indications{u"OsIndications"};
  Buffer value;
  const EFI_STATUS read = indications.Read(value, &indications.attributes);
  const uint64_t asked = (EFI_ERROR(read) ? 0 : NumberIn(value)) | EFI_OS_INDICATIONS_BOOT_TO_FW_UI;
  (void)indications.WriteAs(asked);
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace engine
