#include "engine/forms/form_browser.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/entry.h"
#include "engine/core/front_end.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/post_screen.h"
#include "engine/core/var_cache.h"
#include "engine/core/version.h"
#include "engine/forms/config_strings.h"
#include "engine/forms/driver_call.h"
#include "engine/forms/package_queue.h"
#include "engine/forms/publishers.h"
#include "platform/algorithm.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/console.h"

namespace engine {
namespace {

const FormRequest* gRequest = nullptr;

/// The handles of the request that publish forms.
FormRequest KeepHandlesWithForms(std::span<const EFI_HII_HANDLE> handles, const EFI_GUID* formSet) {
  FormRequest request{.formSet = formSet ? std::optional(*formSet) : std::nullopt};
  for (const EFI_HII_HANDLE handle : handles) {
    if (ExportFormsPackage(handle)) AppendOnce(request.handles, handle);
  }
  return request;
}

[[nodiscard]] EFI_STATUS RunRequest(std::span<const EFI_HII_HANDLE> handles, const EFI_GUID* formSet,
                                    EFI_BROWSER_ACTION_REQUEST* actionRequest) {
  if (handles.empty()) return EFI_INVALID_PARAMETER;
  if (!gGraphics.flags.screenStarted) InitializeConsoleScreen();
  FormRequest request = KeepHandlesWithForms(handles, formSet);
  if (request.handles.empty()) return EFI_NOT_FOUND;

  if (Caches().current.empty()) {
    FreeVarCache();
    // Without a cache every read falls back to the stored value.
    (void)BuildVarCache();
  }
  const ApplicationTpl mayWait;
  FormatTitleVersionStrings();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  const ScopedValue requested(gRequest, static_cast<const FormRequest*>(&request));
  const ScopedValue state(gBoot.state, gBoot.state);
  StopPostRefreshTimer();  // Its poll would take keys away from setup.
  const EFI_STATUS status = EnterGraphicalSetup();
  // Setup saves, discards and resets by itself, so it asks nothing of the caller.
  if (actionRequest) *actionRequest = EFI_BROWSER_ACTION_REQUEST_NONE;
  return status;
}

/// The user works with the forms in setup as it runs, and the driver's callback goes on once they are left.
[[nodiscard]] EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles, const EFI_GUID* formSet,
                                      EFI_BROWSER_ACTION_REQUEST* actionRequest) {
  if (handles.empty()) return EFI_INVALID_PARAMETER;
  SentForm sent{KeepHandlesWithForms(handles, formSet), gFrontEnd->CurrentAdvancedPageIndex()};
  if (sent.request.handles.empty()) return EFI_NOT_FOUND;
  const auto parseAgain = [&sent] {
    for (const EFI_HII_HANDLE handle : sent.request.handles) QueuePackageChange(handle);
  };
  EFI_STATUS status = EFI_SUCCESS;
  {
    const ScopedValue shown(gSentForm, static_cast<const SentForm*>(&sent));
    // Forms that are not meant for setup were passed over when they were published.
    parseAgain();
    status = gFrontEnd->ShowSentForm(sent.request.handles, sent.request.formSet);
  }
  // Once left, the forms that the driver keeps are what its publishing made them: setup's are listed with the other
  // drivers' forms, and others are passed over again.
  parseAgain();
  if (actionRequest) *actionRequest = EFI_BROWSER_ACTION_REQUEST_NONE;
  return status;
}

[[nodiscard]] EFI_STATUS EFIAPI SendForm(EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, size_t count,
                                         const EFI_GUID* formSet, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
                                         EFI_BROWSER_ACTION_REQUEST* actionRequest) {
  if (gBoot.inSetup) {
    // A driver may show other forms of its own from its callback, one request at a time.
    const DriverCall* caller = DriverCall::Current();
    const std::span<const EFI_HII_HANDLE> sent{handles, handles ? count : 0};
    if (caller && !gSentForm && gFrontEnd && !Contains(sent, caller->Handle()))
      return ShowSentForm(sent, formSet, actionRequest);
    Inform(u"SendForm Unsupported", u"SendForm Not suppored Nestedly or from Valid Setup Context!");
    return EFI_UNSUPPORTED;
  }
  const EFI_STATUS status = RunRequest({handles, handles ? count : 0}, formSet, actionRequest);
  DropPackageNotifications();
  FreeVarCache();
  return status;
}

/// The buffer storage of that name: the calling driver's own, or else the last one.
VariableIndex FindBufferStorage(const EFI_GUID& guid, const char16_t* name, EFI_HII_HANDLE caller) {
  VariableIndex found = Var::None;
  for (VariableIndex index = 0; const VARIABLE_RECORD* record = name ? GetVariableRecord(index) : nullptr; ++index) {
    if (record->guid != guid || record->flags.efiVarStore || record->flags.nameValue || record->name != name) continue;
    found = index;
    if (record->handle == caller) break;
  }
  return found;
}

/// What a driver called for a question without storage of its own reaches: the buffer storage of its forms.
VariableIndex OwnBufferStorage(EFI_HII_HANDLE caller) {
  for (VariableIndex index = 0; const VARIABLE_RECORD* record = GetVariableRecord(index); ++index) {
    if (record->handle == caller && !record->flags.efiVarStore && !record->flags.nameValue) return index;
  }
  return Var::None;
}

[[nodiscard]] EFI_STATUS Retrieve(const VARIABLE_RECORD& record, Bytes cached, size_t& size, char16_t* text) {
  std::u16string blocks;
  RETURN_IF_ERROR(BuildConfigResponse(record, cached, blocks));
  const Bytes terminated = BytesAt(blocks.c_str(), (blocks.size() + 1) * sizeof(char16_t));
  if (std::exchange(size, terminated.size()) < terminated.size()) return EFI_BUFFER_TOO_SMALL;
  CopyBytes(MutableBytesAt(text, size), terminated);
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS EFIAPI BrowserCallback(EFI_FORM_BROWSER2_PROTOCOL*, size_t* size, char16_t* text,
                                                bool retrieve, const EFI_GUID* guid, const char16_t* name) {
  const DriverCall* call = DriverCall::Current();
  if (!call) return EFI_UNSUPPORTED;
  if (!size || (!text && *size != 0)) return EFI_INVALID_PARAMETER;

  const VariableIndex index = guid                            ? FindBufferStorage(*guid, name, call->Handle())
                              : call->Variable() != Var::None ? call->Variable()
                                                              : OwnBufferStorage(call->Handle());
  const VARIABLE_RECORD* record = GetVariableRecord(index);
  if (record && record->flags.efiVarStore) return EFI_INVALID_PARAMETER;
  Buffer cached = CopyVarCacheEntry(index);
  if (!record || cached.empty()) return EFI_NOT_FOUND;
  if (record->flags.nameValue) return EFI_UNSUPPORTED;
  if (!cached.Resize(std::max<size_t>(cached.size(), record->size))) return EFI_OUT_OF_RESOURCES;

  if (retrieve) return Retrieve(*record, cached, *size, text);
  RETURN_IF_ERROR(ApplyConfigValue(cached, ViewOf(text)));
  return SetVarCacheValue(index, 0, cached);
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL& FormBrowser() {
  static EFI_FORM_BROWSER2_PROTOCOL browser{SendForm, BrowserCallback};
  return browser;
}

void UninstallOldFormBrowser() {
  const HandleList handles = HandlesWith(EFI_FORM_BROWSER2_PROTOCOL::kGuid);
  if (handles.empty()) return;
  auto* old = ProtocolOn<EFI_FORM_BROWSER2_PROTOCOL>(handles[0]);
  gBS->UninstallProtocolInterface(handles[0], &EFI_FORM_BROWSER2_PROTOCOL::kGuid, old);
  // Drivers that found the old browser before it went keep calling it through its table, which now leads here.
  if (old && old != &FormBrowser()) *old = FormBrowser();
}

const FormRequest* CurrentFormRequest() { return gRequest; }

}  // namespace engine
