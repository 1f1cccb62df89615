#include "platform/hob.h"

#include "platform/protocol.h"

const EFI_HOB_HANDOFF_INFO_TABLE* GetHobList() {
  return static_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(FindConfigurationTable(EFI_HOB_LIST_GUID));
}

std::vector<Bytes> AllHobs() {
  std::vector<Bytes> found;
  for (const auto* at = reinterpret_cast<const uint8_t*>(GetHobList()); at;) {
    const auto header = *ReadAt<EFI_HOB_GENERIC_HEADER>({at, sizeof(EFI_HOB_GENERIC_HEADER)});
    if (header.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || header.HobLength < sizeof header) break;
    found.emplace_back(at, header.HobLength);
    at += header.HobLength;
  }
  return found;
}

std::vector<Bytes> FindHobs(uint16_t type) {
  std::vector<Bytes> found = AllHobs();
  std::erase_if(found, [type](Bytes block) { return ReadAt<EFI_HOB_GENERIC_HEADER>(block)->HobType != type; });
  return found;
}
