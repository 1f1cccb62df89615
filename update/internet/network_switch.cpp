#include "update/internet/network_switch.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/pages/change_log.h"
#include "generated/setup_strings.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/engine_variables.h"
#include "update/flash/install_image.h"
#include "update/net/log.h"

namespace update {
namespace {

constexpr size_t kNetworkSwitch = 0;
constexpr uint8_t kOn = 1;
/// With legacy support in effect, only this choice of option ROM gives the card a UEFI driver.
constexpr uint8_t kUefiNetworkRom = 6;

bool IsNetworkOn() {
  const Buffer setup = kSetupVariable.Read();
  const bool hasDriver = ReadAt<uint8_t>(setup, SetupByte::NetworkRoms) == kUefiNetworkRom ||
                         ReadAt<uint8_t>(setup, SetupByte::CsmInEffect) != kOn;
  return ReadAt<uint8_t>(kNetworkStackVar.Read(), kNetworkSwitch) == kOn && hasDriver;
}

/// The variable keeps its size and attributes. One that was never stored gets `size` zeros first.
[[nodiscard]] EFI_STATUS ChangeByte(Variable variable, size_t offset, uint8_t byte, size_t size = 0) {
  Buffer value;
  if (const EFI_STATUS status = variable.Read(value, &variable.attributes); status == EFI_NOT_FOUND && size != 0) {
    auto zeros = Buffer::Allocate(size);
    if (!zeros) return EFI_OUT_OF_RESOURCES;
    value = std::move(*zeros);
  } else {
    RETURN_IF_ERROR(status);
  }
  return WriteAt(value, offset, byte) ? variable.Update(value) : EFI_BAD_BUFFER_SIZE;
}

[[nodiscard]] EFI_STATUS RequestNetwork() {
  RETURN_IF_ERROR(ChangeByte(kNetworkStackVar, kNetworkSwitch, kOn, kNetworkStackVarSize));
  RETURN_IF_ERROR(ChangeByte(kSetupVariable, SetupByte::NetworkRoms, kUefiNetworkRom));
  return kEnterJyUpdate.WriteAs(kOn);
}

}  // namespace

bool EnableNetworkStack() {
  if (IsNetworkOn()) return true;
  // The restart drops every change that is not saved, which the user is to know before it.
  std::u16string question = engine::Text(Str::AskEnableNetwork);
  if (frontend::HoldsUnsavedChanges()) question += u"\n" + engine::Text(Str::UnsavedChangesLost);
  if (!frontend::ShowMessageBoxText(engine::Text(Str::EnableNetworkTitle), question, frontend::BoxButtons::YesNo))
    return false;
  if (EFI_ERROR(Logged(RequestNetwork(), "EnableNetworkStack = %r\n"))) {
    frontend::ShowMessageBox(Str::EnableNetworkTitle, Str::NetworkNotStored);
    return false;
  }
  ResetMachine();
}

}  // namespace update
