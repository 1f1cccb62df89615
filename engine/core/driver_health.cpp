#include "engine/core/driver_health.h"

#include "engine/core/boot/device_path_text.h"
#include "engine/core/post_manager.h"
#include "engine/core/var_cache.h"
#include "engine/forms/model.h"
#include "platform/algorithm.h"
#include "platform/contracts/post_boxes.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/names.h"

namespace engine {
namespace {

using HealthProtocol = EFI_DRIVER_HEALTH_PROTOCOL;

struct HealthReport {
  DriverHealth status = DriverHealth::Healthy;
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;
  EFI_HII_HANDLE form = nullptr;
};

/// A controller of a driver, or one child of it. Without a controller, the driver as a whole.
struct DRIVER_HEALTH_NODE {
  EFI_HANDLE driver = nullptr;
  EFI_HANDLE controller = nullptr;
  EFI_HANDLE child = nullptr;
  DriverHealth status = DriverHealth::Healthy;

  /// Reads the status anew. False when the driver gives none.
  bool Refresh() {
    auto* health = ProtocolOn<HealthProtocol>(driver);
    return health && !EFI_ERROR(health->GetHealthStatus(health, controller, child, &status, nullptr, nullptr));
  }

  /// The same, with the messages and the form.
  HealthReport Report() {
    HealthReport report{status};
    if (auto* health = ProtocolOn<HealthProtocol>(driver))
      health->GetHealthStatus(health, controller, child, &report.status, Out(report.messages), &report.form);
    status = report.status;
    return report;
  }

  bool Repair() const {
    auto* health = ProtocolOn<HealthProtocol>(driver);
    return health && !EFI_ERROR(health->Repair(health, controller, child, nullptr));
  }
};

std::vector<DRIVER_HEALTH_NODE> gNodes;

EFI_HANDLE HealthDriver(size_t index) {
  for (EFI_HANDLE handle : HandlesWith(HealthProtocol::kGuid)) {
    if (ProtocolOn<HealthProtocol>(handle) && index-- == 0) return handle;
  }
  return nullptr;
}

std::u16string WithStatus(const std::u16string& name, DriverHealth status) {
  constexpr const char16_t* kNames[] = {u"Healthy", u"Repair Required",    u"Configuration Required",
                                        u"Failed",  u"Reconnect Required", u"Reboot Required"};
  const auto index = static_cast<size_t>(status);
  return index < std::size(kNames) ? Format(u"%s     %s", name, kNames[index]) : name;
}

/// What the driver calls the node, in the first of its languages.
std::optional<std::u16string> ComponentName(const DRIVER_HEALTH_NODE& node) {
  auto* names = ProtocolOn<EFI_COMPONENT_NAME_PROTOCOL>(node.driver);
  if (!names || !names->SupportedLanguages) return std::nullopt;
  std::string_view supported = names->SupportedLanguages;
  const std::string language(NextField(supported, ';'));
  const char16_t* name = nullptr;
  const EFI_STATUS status = node.controller
                                ? names->GetControllerName(names, node.controller, node.child, language.c_str(), &name)
                                : names->GetDriverName(names, language.c_str(), &name);
  return EFI_ERROR(status) || !name ? std::nullopt : std::optional<std::u16string>(name);
}

bool UserAgrees(SetupString question) {
  uint8_t answer = kNoAnswer;
  const EFI_STATUS status = gPostManager.ShowPostMessageBox(Text(Str::DriverHealth).c_str(), Text(question).c_str(),
                                                            MessageBoxType::OkCancel, &answer);
  return !EFI_ERROR(status) && answer == kAnswerOk;
}

void LeadToForm(CONTROL_RECORD& control, EFI_HII_HANDLE form) {
  PAGE_RECORD* page = FindBy(Model().pages, &PAGE_RECORD::handle, form);
  if (!page) return;
  control.targetPage = page->index;
  page->flags.noTab = false;
  page->parent = control.page;
}

void RepairAndReboot() {
  for (const DRIVER_HEALTH_NODE& node : std::exchange(gNodes, {})) {
    if (node.status == DriverHealth::RepairRequired) node.Repair();
  }
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

/// The records of the drivers and children that hold a protocol of the handle open.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> HoldersOf(EFI_HANDLE handle) {
  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> holders;
  PoolPtr<EFI_GUID*> guids;
  size_t guidCount = 0;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, Out(guids), &guidCount))) return holders;
  for (const EFI_GUID* guid : std::span(guids.get(), guidCount)) {
    PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
    size_t count = 0;
    if (EFI_ERROR(gBS->OpenProtocolInformation(handle, guid, Out(entries), &count))) continue;
    std::copy_if(entries.get(), entries.get() + count, std::back_inserter(holders), [](const auto& entry) {
      return entry.Attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
    });
  }
  return holders;
}

/// Whether a chain of such records leads from a driver that reports health to the device.
bool HasDriverHealthDriver(EFI_HANDLE device) {
  std::vector<EFI_HANDLE> reached = ToVector(HandlesWith(HealthProtocol::kGuid));
  for (size_t i = 0; i < reached.size(); ++i) {
    for (const auto& holder : HoldersOf(reached[i])) {
      if (holder.AgentHandle == device || holder.ControllerHandle == device) return true;
      AppendOnce(reached, holder.AgentHandle);
    }
  }
  return false;
}

}  // namespace

std::optional<std::u16string> GetDriverHealthDriverText(size_t driver) {
  DRIVER_HEALTH_NODE node{HealthDriver(driver)};
  if (!node.driver) return std::nullopt;
  auto name = ComponentName(node);
  if (!name) {
    const DevicePath path = DevicePath::Of(node.driver);
    if (path.Empty()) return Format(u"Driver At Handle %x", node.driver);
    name = DevicePathToDisplayText(path);
  }
  return node.Refresh() ? WithStatus(*name, node.status) : *name;
}

void RebuildDriverHealthList(size_t driver) {
  gNodes.clear();
  const auto addIfKnown = [](DRIVER_HEALTH_NODE node) {
    if (node.Refresh()) gNodes.push_back(node);
  };
  if (EFI_HANDLE chosen = HealthDriver(driver)) {
    const HandleList handles = EveryHandle();
    for (EFI_HANDLE controller : handles) {
      addIfKnown({chosen, controller});
      for (EFI_HANDLE child : handles) addIfKnown({chosen, controller, child});
    }
  }
  // The count only shows the list to the forms; the list itself is in memory.
  (void)kDriverHealthControllerCount.WriteAs<uint64_t>(gNodes.size());
  // The controllers' page counts its lines in the cache, which would still hold the driver chosen before.
  const auto& count = kDriverHealthControllerCount;
  if (const auto index = FindVariableByName(count.name, count.guid)) RefreshVarCacheEntry(*index);
}

std::optional<std::u16string> GetDriverHealthChildText(size_t position) {
  if (position >= gNodes.size() || !gNodes[position].Refresh()) return std::nullopt;
  const DRIVER_HEALTH_NODE& node = gNodes[position];
  return WithStatus(ComponentName(node).value_or(Format(u"Controller %x Child %x", node.controller, node.child)),
                    node.status);
}

void ProcessDriverHealthAction(CONTROL_RECORD& control, size_t position) {
  if (position >= gNodes.size()) return;
  DRIVER_HEALTH_NODE& node = gNodes[position];
  switch (node.status) {
    case DriverHealth::RepairRequired:
      if (!node.Repair()) return;
      [[fallthrough]];
    case DriverHealth::Healthy:
    case DriverHealth::ConfigurationRequired:
    case DriverHealth::Failed: {
      const HealthReport report = node.Report();
      ShowDriverHealthMessages(report.messages.get());
      if (report.status == DriverHealth::ConfigurationRequired && report.form) LeadToForm(control, report.form);
      return;
    }
    case DriverHealth::ReconnectRequired:
      if (EFI_HANDLE controller = node.controller; UserAgrees(Str::ProceedWithReconnect)) {
        gBS->DisconnectController(controller, nullptr, nullptr);
        gBS->ConnectController(controller, nullptr, nullptr, true);
      }
      return;
    case DriverHealth::RebootRequired:
      if (UserAgrees(Str::ProceedWithReboot)) RepairAndReboot();
      return;
  }
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  constexpr size_t kMostMessages = 15;
  std::u16string text;
  for (size_t i = 0; messages && i < kMostMessages && messages[i].HiiHandle; ++i) {
    if (const auto line = GetHiiString(messages[i].HiiHandle, messages[i].StringId)) text += *line + u'\n';
  }
  if (!text.empty()) Inform(Text(Str::DriverHealth), text);
}

[[nodiscard]] EFI_STATUS CheckBootDeviceHealth(const DevicePath& path) {
  EFI_HANDLE device = path.LocateHandle(EFI_DEVICE_PATH_PROTOCOL::kGuid);
  if (!device) return EFI_NOT_FOUND;
  DRIVER_HEALTH_NODE node{device, device};
  if (!HasDriverHealthDriver(device) || !node.Refresh()) return EFI_UNSUPPORTED;
  if (!IsInstalled(EFI_FORM_BROWSER2_PROTOCOL::kGuid)) return EFI_NOT_FOUND;
  if (node.status == DriverHealth::RepairRequired && !node.Repair()) return EFI_UNSUPPORTED;
  return node.Refresh() && node.status == DriverHealth::Healthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace engine
