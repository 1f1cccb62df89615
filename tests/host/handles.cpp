#include <list>

#include "platform/event.h"
#include "tests/host/internal.h"

namespace host {
namespace {

struct Interface {
  EFI_HANDLE handle;
  EFI_GUID guid;
  void* pointer;
  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> openers;
};

struct Registration {
  EFI_GUID guid;
  EFI_EVENT event;
  std::deque<EFI_HANDLE> unseen;
};

auto& gInterfaces = *new std::list<Interface>;
auto& gRegistrations = *new std::list<Registration>;

Interface* Find(EFI_HANDLE handle, const EFI_GUID& guid) {
  return FindIf(gInterfaces, [&](const Interface& each) { return each.handle == handle && each.guid == guid; });
}

bool IsHandle(EFI_HANDLE handle) { return FindBy(gInterfaces, &Interface::handle, handle) != nullptr; }

void Announce(EFI_HANDLE handle, const EFI_GUID& guid) {
  const TplGuard together(TPL_NOTIFY);
  for (Registration& registration : gRegistrations) {
    if (registration.guid != guid) continue;
    registration.unseen.push_back(handle);
    gBS->SignalEvent(registration.event);
  }
}

EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE, void* pointer) {
  static uintptr_t serial = 0x1000;
  if (*handle && (!IsHandle(*handle) || Find(*handle, *guid))) return EFI_INVALID_PARAMETER;
  if (gFaults.installation && gFaults.installation(*guid)) return EFI_OUT_OF_RESOURCES;
  if (!*handle) *handle = reinterpret_cast<EFI_HANDLE>(serial += 8);
  gInterfaces.push_back({*handle, *guid, pointer});
  Announce(*handle, *guid);
  return EFI_SUCCESS;
}

EFI_STATUS Reinstall(EFI_HANDLE handle, const EFI_GUID* guid, void* before, void* after) {
  Interface* interface = Find(handle, *guid);
  if (!interface || interface->pointer != before) return EFI_NOT_FOUND;
  interface->pointer = after;
  Announce(handle, *guid);
  return EFI_SUCCESS;
}

EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID* guid, void* pointer) {
  const Interface* interface = Find(handle, *guid);
  if (!interface || interface->pointer != pointer) return EFI_NOT_FOUND;
  for (Registration& registration : gRegistrations) {
    if (registration.guid == *guid) std::erase(registration.unseen, handle);
  }
  gInterfaces.remove_if([interface](const Interface& each) { return &each == interface; });
  return EFI_SUCCESS;
}

EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** pointer, EFI_HANDLE agent,
                        EFI_HANDLE controller, uint32_t attributes) {
  Interface* interface = Find(handle, *guid);
  if (!interface) return IsHandle(handle) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
  if (pointer) *pointer = interface->pointer;
  if (attributes >= EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)
    interface->openers.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** pointer) {
  return OpenProtocol(handle, guid, pointer, nullptr, nullptr, EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL);
}

EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent, EFI_HANDLE controller) {
  Interface* interface = Find(handle, *guid);
  if (!interface) return EFI_NOT_FOUND;
  std::erase_if(interface->openers, [=](const auto& opener) {
    return opener.AgentHandle == agent && opener.ControllerHandle == controller;
  });
  return EFI_SUCCESS;
}

EFI_STATUS OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                   EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count) {
  const Interface* interface = Find(handle, *guid);
  return interface ? DeliverCopy(interface->openers, entries, count) : EFI_NOT_FOUND;
}

EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count) {
  std::vector<EFI_GUID*> found;
  for (Interface& interface : gInterfaces) {
    if (interface.handle == handle) found.push_back(&interface.guid);
  }
  return found.empty() ? EFI_INVALID_PARAMETER : DeliverCopy(found, guids, count);
}

EFI_STATUS RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event, void** registration) {
  *registration = &gRegistrations.emplace_back(Registration{*guid, event});
  return EFI_SUCCESS;
}

std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid, void* key) {
  std::vector<EFI_HANDLE> handles;
  if (search != ByRegisterNotify) {
    for (const Interface& interface : gInterfaces) {
      if (search == AllHandles || interface.guid == *guid) AppendOnce(handles, interface.handle);
    }
  } else if (auto& unseen = static_cast<Registration*>(key)->unseen; !unseen.empty()) {
    handles.push_back(unseen.front());
    unseen.pop_front();
  }
  return handles;
}

EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid, void* key, size_t* size, EFI_HANDLE* out) {
  const auto handles = Search(search, guid, key);
  return handles.empty() ? EFI_NOT_FOUND : Deliver(BytesIn(handles), size, out);
}

EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid, void* key, size_t* count,
                              EFI_HANDLE** out) {
  const auto handles = Search(search, guid, key);
  return handles.empty() ? EFI_NOT_FOUND : DeliverCopy(handles, out, count);
}

EFI_STATUS LocateProtocol(const EFI_GUID* guid, void* registration, void** pointer) {
  const auto handles = Search(registration ? ByRegisterNotify : ByProtocol, guid, registration);
  *pointer = nullptr;
  return handles.empty() ? EFI_NOT_FOUND : HandleProtocol(handles[0], guid, pointer);
}

EFI_STATUS LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device) {
  const DevicePath wanted = DevicePath::From(*path);
  size_t longest = 0;
  for (EFI_HANDLE handle : Search(ByProtocol, guid, nullptr)) {
    const DevicePath own = DevicePath::Of(handle);
    const size_t size = own.View().size() - sizeof **path;
    if (size <= longest || !wanted.StartsWith(own)) continue;
    longest = size;
    *device = handle;
  }
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<const uint8_t*>(*path) + longest);
  return longest != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// Devices here come with their protocols already on them.
EFI_STATUS ConnectController(EFI_HANDLE, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*, bool) { return EFI_NOT_FOUND; }
EFI_STATUS DisconnectController(EFI_HANDLE, EFI_HANDLE, EFI_HANDLE) { return EFI_SUCCESS; }

}  // namespace

void ForgetProtocolNotifies(EFI_EVENT event) {
  gRegistrations.remove_if([event](const Registration& registration) { return registration.event == event; });
}

EFI_HANDLE AddDevice(const DevicePath& path) {
  static auto& paths = *new std::list<DevicePath>;
  EFI_HANDLE handle = nullptr;
  // The host's database takes every protocol that it is given once.
  (void)InstallProtocol(*paths.emplace_back(path).Get(), &handle);
  return handle;
}

DevicePath PciPath(uint8_t device, uint8_t function) {
  constexpr uint32_t kRootBridge = 0x0A0341D0;
  return DevicePath()
      .AppendNode(ACPI_HID_DEVICE_PATH{.HID = kRootBridge})
      .AppendNode(PCI_DEVICE_PATH{.Function = function, .Device = device});
}

void InstallHandleServices(EFI_BOOT_SERVICES& services) {
  services.InstallProtocolInterface = Exported<Install>;
  services.ReinstallProtocolInterface = Exported<Reinstall>;
  services.UninstallProtocolInterface = Exported<Uninstall>;
  services.HandleProtocol = Exported<HandleProtocol>;
  services.OpenProtocol = Exported<OpenProtocol>;
  services.CloseProtocol = Exported<CloseProtocol>;
  services.OpenProtocolInformation = Exported<OpenProtocolInformation>;
  services.ProtocolsPerHandle = Exported<ProtocolsPerHandle>;
  services.RegisterProtocolNotify = Exported<RegisterProtocolNotify>;
  services.LocateHandle = Exported<LocateHandle>;
  services.LocateHandleBuffer = Exported<LocateHandleBuffer>;
  services.LocateProtocol = Exported<LocateProtocol>;
  services.LocateDevicePath = Exported<LocateDevicePath>;
  services.ConnectController = Exported<ConnectController>;
  services.DisconnectController = Exported<DisconnectController>;
}

}  // namespace host
