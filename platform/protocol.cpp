#include "platform/protocol.h"

namespace {

HandleList FindHandles(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(search, guid, nullptr, &count, &handles))) return {};
  return HandleList::Adopt(handles, count);
}

}  // namespace

bool IsInstalled(const EFI_GUID& guid) {
  void* interface = nullptr;
  return !EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface));
}

bool IsInstalledOn(EFI_HANDLE handle, const EFI_GUID& guid) {
  void* interface = nullptr;
  return !EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface));
}

HandleList HandlesWith(const EFI_GUID& guid) { return FindHandles(ByProtocol, &guid); }

HandleList EveryHandle() { return FindHandles(AllHandles, nullptr); }

PoolArray<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpenersOf(EFI_HANDLE handle, const EFI_GUID& guid) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  size_t count = 0;
  if (EFI_ERROR(gBS->OpenProtocolInformation(handle, &guid, &entries, &count))) return {};
  return PoolArray<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY>::Adopt(entries, count);
}

void ConnectAllControllers() {
  for (EFI_HANDLE handle : EveryHandle()) gBS->ConnectController(handle, nullptr, nullptr, true);
}

EFI_STATUS InstallProtocol(const EFI_GUID& guid, const void* interface, EFI_HANDLE* handle) {
  EFI_HANDLE fresh = nullptr;
  return gBS->InstallProtocolInterface(handle ? handle : &fresh, &guid, EFI_NATIVE_INTERFACE,
                                       const_cast<void*>(interface));
}

EFI_STATUS InstalledProtocol::Install(const EFI_GUID& guid, const void* interface, EFI_HANDLE handle) {
  Uninstall();
  RETURN_IF_ERROR(InstallProtocol(guid, interface, &handle));
  handle_ = handle;
  guid_ = guid;
  interface_ = interface;
  return EFI_SUCCESS;
}

void InstalledProtocol::Uninstall() {
  if (handle_) gBS->UninstallProtocolInterface(std::exchange(handle_, nullptr), &guid_, const_cast<void*>(interface_));
}

void* FindConfigurationTable(const EFI_GUID& guid) {
  for (const auto& entry : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (entry.VendorGuid == guid) return entry.VendorTable;
  }
  return nullptr;
}
