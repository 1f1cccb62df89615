// The platform's variable policy: rules that its variable service enforces on every caller, and a lock after which
// no rule can be added, changed or switched off until the next reset.
#pragma once

#include "platform/uefi/base.h"

/// One rule, followed by its name: a null-terminated UTF-16 string, or none for every name of the GUID.
struct VARIABLE_POLICY_ENTRY {
  static constexpr uint32_t kRevision = 0x00010000;
  static constexpr uint32_t kNoMaximumSize = UINT32_MAX;

  enum LockType : uint8_t {
    NoLock = 0,
    LockNow = 1,  ///< No caller may create, change or delete it from now on.
    LockOnCreate = 2,
    LockOnVariableState = 3,
  };

  uint32_t Version = kRevision;
  uint16_t Size;          ///< Of the whole rule, its name included.
  uint16_t OffsetToName;  ///< Equal to `Size` when there is no name.
  EFI_GUID Namespace;
  uint32_t MinSize = 0;
  uint32_t MaxSize = kNoMaximumSize;
  uint32_t AttributesMustHave = 0;
  uint32_t AttributesCantHave = 0;
  LockType LockPolicyType;
  uint8_t Reserved[3] = {};
};
static_assert(sizeof(VARIABLE_POLICY_ENTRY) == 44 && offsetof(VARIABLE_POLICY_ENTRY, LockPolicyType) == 40);

/// Follows the rule of type `LockOnVariableState`, and is followed by the name of the variable that it watches, then
/// by the rule's own name: the rule holds once that variable is one byte long and holds `Value`.
#pragma pack(push, 1)
struct VARIABLE_LOCK_ON_VAR_STATE_POLICY {
  EFI_GUID Namespace;
  uint8_t Value;
  uint8_t Reserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(VARIABLE_LOCK_ON_VAR_STATE_POLICY) == 18);

struct VARIABLE_POLICY_PROTOCOL {
  static constexpr EFI_GUID kGuid = "81D1675C-86F6-48DF-BD95-9A6E4F0925C3"_guid;

  uint64_t Revision;
  EFI_STATUS(EFIAPI* DisableVariablePolicy)();
  EFI_STATUS(EFIAPI* IsVariablePolicyEnabled)(bool* enabled);
  /// `EFI_WRITE_PROTECTED` once the policy is locked; `EFI_ALREADY_STARTED` for a name that has a rule already.
  EFI_STATUS(EFIAPI* RegisterVariablePolicy)(const VARIABLE_POLICY_ENTRY* entry);
  EFI_STATUS(EFIAPI* DumpVariablePolicy)(uint8_t* policy, uint32_t* size);
  EFI_STATUS(EFIAPI* LockVariablePolicy)();
};
