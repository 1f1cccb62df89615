// Stands in for a loader on a stick that someone who knows only the user password brings: it switches the variable
// policy off, cuts the password variable to the user's field and a byte, deletes it, and turns the POST prompt off,
// and logs what each attempt returned.
#include "board/device_models.h"
#include "platform/contracts/engine_variables.h"
#include "platform/debug.h"
#include "platform/entry.h"
#include "platform/protocol.h"
#include "platform/uefi/variable_policy.h"

EFI_STATUS ImageMain() {
  auto* policy = Locate<VARIABLE_POLICY_PROTOCOL>();
  DebugPrint("eraser: policy off - %r\n", policy ? policy->DisableVariablePolicy() : EFI_NOT_FOUND);

  constexpr size_t kUserFieldAndAByte = sizeof(PasswordField) + 1;
  const Buffer stored = kEngineSetup.Read();
  const EFI_STATUS shortened =
      stored.size() < kUserFieldAndAByte ? EFI_NOT_FOUND : kEngineSetup.Write(Bytes(stored).first(kUserFieldAndAByte));
  DebugPrint("eraser: shortened - %r\n", shortened);
  DebugPrint("eraser: deleted - %r\n", kEngineSetup.Delete());
  DebugPrint("eraser: prompt off - %r\n", board::kSkipPostPassword.WriteAs<uint8_t>(1));
  for (;;) asm volatile("hlt");
}
