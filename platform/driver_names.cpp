#include "platform/driver_names.h"

#include "platform/protocol.h"
#include "platform/uefi/names.h"

namespace {

std::u16string NameFromDriver(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  using Names = EFI_COMPONENT_NAME_PROTOCOL;
  for (const auto& [guid, language] :
       {std::pair(Names::kGuid, "en-US"), std::pair(Names::kGuid, "en"), std::pair(Names::kFirstVersion, "eng")}) {
    auto* names = ProtocolOn<Names>(driver, guid);
    const char16_t* name = nullptr;
    if (names && !EFI_ERROR(names->GetControllerName(names, controller, child, language, &name)) && name) return name;
  }
  return {};
}

}  // namespace

std::u16string ControllerNameFromDrivers(EFI_HANDLE controller, EFI_HANDLE child) {
  EFI_GUID** guids = nullptr;
  size_t count = 0;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(controller, &guids, &count))) return {};
  for (const EFI_GUID* guid : PoolArray<EFI_GUID*>::Adopt(guids, count)) {
    for (const auto& opener : OpenersOf(controller, *guid)) {
      if (!(opener.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER)) continue;
      if (std::u16string name = NameFromDriver(opener.AgentHandle, controller, child); !name.empty()) return name;
    }
  }
  return {};
}
