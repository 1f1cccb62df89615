#include "engine/core/maker/setup_service.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/drive_security.h"
#include "engine/core/front_end.h"
#include "engine/core/hooks.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/post_screen.h"
#include "engine/core/settings/defaults.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/post_boxes.h"
#include "platform/contracts/setup_services.h"
#include "platform/protocol.h"

namespace engine {
namespace {

[[nodiscard]] EFI_STATUS GetPostKeyState(bool* setupRequested, uint32_t* bootFlowValue) {
  HookPollKeys();
  if (setupRequested) *setupRequested = gBoot.setupRequested;
  if (bootFlowValue) *bootFlowValue = static_cast<uint32_t>(gBoot.value);
  return gBoot.HasRequest() ? EFI_SUCCESS : EFI_NOT_READY;
}

[[nodiscard]] EFI_STATUS StopRefreshTimer() {
  StopPostRefreshTimer();
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS GetEngineData(SETUP_SERVICE_PROTOCOL::EngineData* data) {
  if (!data) return EFI_INVALID_PARAMETER;
  *data = {Caches().current.data(), &Model().variables};
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS WriteVariable(uint32_t index, const void* value, size_t size) {
  return value ? WriteSetupVariable(index, BytesAt(value, size)) : EFI_INVALID_PARAMETER;
}

void* ReadVariable(uint32_t index, size_t* size) {
  Buffer value = ReadSetupVariable(index);
  if (size) *size = value.size();
  return value.Release();
}

uint8_t ShowMessageRequest(const void* request, MessageBoxType type) {
  const auto* texts = static_cast<const GUI_MSGBOX_REQUEST*>(request);
  if (!texts) return kNoAnswer;
  const auto strings = reinterpret_cast<EFI_HII_HANDLE>(texts->strings);
  uint8_t answer = kNoAnswer;
  const EFI_STATUS status = gPostManager.ShowPostMessageBox(Text(strings, texts->title).c_str(),
                                                            Text(strings, texts->text).c_str(), type, &answer);
  return EFI_ERROR(status) ? kNoAnswer : answer;
}

[[nodiscard]] EFI_STATUS FindVariable(const char16_t* name, const EFI_GUID* guid, void** value, size_t* size) {
  if (!name || !guid || !value) return EFI_INVALID_PARAMETER;
  const auto cached = FindCachedVariable(name, *guid);
  if (!cached) return EFI_NOT_FOUND;
  *value = cached->data();
  if (size) *size = cached->size();
  return EFI_SUCCESS;
}

uint8_t GetEditKeyFlags() { return gFrontEnd ? gFrontEnd->GetEditKeyFlags() : 0; }

size_t ReturnZero() { return 0; }

[[nodiscard]] EFI_STATUS ShowEditBoxService(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt,
                                            char16_t* text, size_t mostCharacters) {
  return gFrontEnd ? gFrontEnd->ShowEditBox(strings, title, prompt, text, mostCharacters) : EFI_UNSUPPORTED;
}

[[nodiscard]] EFI_STATUS RunProfilePage(PROFILE_CALLBACK callback) {
  return gFrontEnd ? gFrontEnd->RunProfilePage(callback) : EFI_UNSUPPORTED;
}

void LoadOptimizedDefaultsService() { ApplyDefaultsToCache(Caches().standardDefaults); }

constinit ENGINE_STATUS_PROTOCOL gEngineStatus{Exported<GetPostKeyState>, Exported<StopRefreshTimer>,
                                               Exported<QueryDriveSecurity>};

constinit SETUP_SERVICE_PROTOCOL gSetupService{
    .GetEngineData = Exported<GetEngineData>,
    .WriteSetupVariable = Exported<WriteVariable>,
    .ReadSetupVariable = Exported<ReadVariable>,
    .ShowMessageRequest = Exported<ShowMessageRequest>,
    .FindCachedVariable = Exported<FindVariable>,
    .GetEditKeyFlags = Exported<GetEditKeyFlags>,
    .Reserved = Exported<ReturnZero>,
    .ShowEditBox = Exported<ShowEditBoxService>,
    .RunProfilePage = Exported<RunProfilePage>,
    .LoadOptimizedDefaults = Exported<LoadOptimizedDefaultsService>,
};

InstalledProtocol gEngineStatusInstallation;

}  // namespace

// Only a notice to other drivers; setup runs without it.
void InstallEngineStatusProtocol() { (void)gEngineStatusInstallation.Install(gEngineStatus); }

void UninstallEngineStatusProtocol() { gEngineStatusInstallation.Uninstall(); }

void InstallSetupServiceProtocol() {
  // The drivers that hear of the service look for it at once: without it there is nothing to tell them.
  const bool installed = IsInstalledOn(gImageHandle, SETUP_SERVICE_PROTOCOL::kGuid) ||
                         !EFI_ERROR(InstallProtocol(gSetupService, &gImageHandle));
  if (installed) SignalGuidEvent(SETUP_SERVICE_PROTOCOL::kInstalled);
}

std::optional<MutableBytes> FindCachedVariable(std::u16string_view name, const EFI_GUID& guid) {
  const auto index = FindVariableByName(name, guid);
  return index ? std::optional(CachedVariable(*index)) : std::nullopt;
}

}  // namespace engine
