#include "engine/forms/publishers.h"

#include "platform/algorithm.h"
#include "platform/hii.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace engine {

PoolArray<EFI_HII_HANDLE> ListPackageListHandles() {
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return {};
  Buffer list;
  // An empty list is what a failed fetch leaves, and it publishes nothing.
  (void)FetchSized(list, [database](size_t* size, void* data) {
    return database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, size,
                                      static_cast<EFI_HII_HANDLE*>(data));
  });
  const size_t count = list.size() / sizeof(EFI_HII_HANDLE);
  return PoolArray<EFI_HII_HANDLE>::Adopt(list.Release(), count);
}

OpcodeBlock ExportFormsPackage(EFI_HII_HANDLE handle) {
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  if (!database || !handle) return {};
  Buffer list;
  // An empty list is what a failed fetch leaves, and it holds no forms.
  (void)FetchSized(list, [&](size_t* size, void* data) {
    EFI_HII_PACKAGE_LIST_HEADER probe;  // The database wants a buffer even for the size.
    return database->ExportPackageLists(database, handle, size,
                                        data ? static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(data) : &probe);
  });
  std::vector<uint8_t> forms;
  for (const HiiPackage& package : PackagesIn(list)) {
    if (package.type == EFI_HII_PACKAGE_FORMS && Opcode(package.Body()).Is(EFI_IFR_FORM_SET_OP))
      forms.insert(forms.end(), package.bytes.begin(), package.bytes.end());
  }
  return OpcodeBlock(Buffer::CopyOf(forms).value_or(Buffer()));
}

EFI_HANDLE DriverOf(EFI_HII_HANDLE handle) {
  auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HANDLE driver = nullptr;
  return database && handle && !EFI_ERROR(database->GetPackageListHandle(database, handle, &driver)) ? driver : nullptr;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL* ConfigAccessOf(EFI_HII_HANDLE handle) {
  return ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(DriverOf(handle));
}

std::optional<DevicePath> GetHandleDevicePath(EFI_HII_HANDLE handle) {
  const auto* path = ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(DriverOf(handle));
  return path ? std::optional(DevicePath::From(path)) : std::nullopt;
}

std::u16string DevicePathTextOf(EFI_HII_HANDLE handle) {
  const auto* converter = Locate<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  const auto path = GetHandleDevicePath(handle);
  if (!converter || !path) return {};
  const PoolPtr<char16_t> text(converter->ConvertDevicePathToText(path->Get(), false, false));
  return std::u16string(ViewOf(text.get()));
}

}  // namespace engine
