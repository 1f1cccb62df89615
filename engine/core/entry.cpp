#include "engine/core/entry.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/setup_lock.h"
#include "engine/core/front_end.h"
#include "engine/core/hooks.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/maker/setup_service.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/boot_graphics_table.h"
#include "engine/core/screen/consoles.h"
#include "engine/core/screen/text_metrics.h"
#include "engine/core/screen/text_screen.h"
#include "engine/core/settings/save.h"
#include "engine/core/setup_data.h"
#include "engine/core/strings.h"
#include "engine/core/version.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/form_browser.h"
#include "engine/forms/hii_popup.h"
#include "engine/forms/parser.h"
#include "engine/forms/refresh_events.h"
#include "platform/debug.h"
#include "platform/hii.h"
#include "platform/protocol.h"

namespace engine {
namespace {

[[nodiscard]] EFI_STATUS EFIAPI OnRefreshBootGraphics() {
  RefreshBootGraphicsTable();
  return EFI_SUCCESS;
}

/// What the engine has put into the platform's databases.
struct Publications {
  PackageList strings;
  InstalledProtocol postManager, formBrowser, hiiPopup, bootGraphicsRefresh;
};

[[nodiscard]] EFI_STATUS InstallProtocols(Publications& published) {
  static const BOOT_GRAPHICS_REFRESH_PROTOCOL kRefresh{OnRefreshBootGraphics};
  RETURN_IF_ERROR(published.postManager.Install(gPostManager));
  UninstallOldFormBrowser();
  // Setup itself needs none of these: without them other drivers only lack a form browser, its boxes and the logo's
  // refresh.
  (void)published.formBrowser.Install(FormBrowser(), published.postManager.Handle());
  (void)TakeOverHiiPopup(published.hiiPopup, published.postManager.Handle());
  (void)published.bootGraphicsRefresh.Install(kRefresh, published.postManager.Handle());
  return EFI_SUCCESS;
}

[[nodiscard]] EFI_STATUS Start(Publications& published) {
  // A package that cannot be added leaves setup's own texts empty; the rest still works.
  if (const auto* strings = OwnPackageList()) (void)published.strings.Add(strings);
  gEngineStrings = published.strings.Handle();
  RETURN_IF_ERROR(LocateHiiProtocols());
  RETURN_IF_ERROR(AllocateTextScreens());
  if (const EFI_STATUS status = LoadSetupData(gImageHandle); EFI_ERROR(status)) return FreeSetupResources(status);
  SetupScreenStrings() = {.titleBar = HiiId(Str::Title), .menuBar = HiiId(Str::Version)};
  RETURN_IF_ERROR(BuildVarCache());
  InvokeHook(Hook::CacheReady, InitPostDefaults);
  PrepareSetupLock();
  gBoot.state = BootFlowState::Started;
  RETURN_IF_ERROR(InstallProtocols(published));
  return ArmConsoleNotifications();
}

}  // namespace

EFI_STATUS LocateHiiProtocols() {
  for (const EFI_GUID& guid : {EFI_HII_FONT_PROTOCOL::kGuid, EFI_HII_DATABASE_PROTOCOL::kGuid,
                               EFI_HII_STRING_PROTOCOL::kGuid, EFI_HII_CONFIG_ROUTING_PROTOCOL::kGuid}) {
    if (!IsInstalled(guid)) return EFI_NOT_FOUND;
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetupEngineEntry() {
  static std::optional<Publications> published;
  const EFI_STATUS status = Start(published.emplace());
  if (EFI_ERROR(status)) {
    DebugPrint("setup: entry failed - %r\n", status);
    DisarmConsoleNotifications();
    UninstallEngineStatusProtocol();
    published.reset();
  }
  return status;
}

EFI_STATUS CloseForms(EFI_STATUS status) {
  CloseRefreshEvents();
  VisitForm(kNoPage);
  Caches().current.clear();
  FreeParsedForms();
  ForgetGlyphWidths();
  return status;
}

EFI_STATUS FreeSetupResources(EFI_STATUS status) {
  // It hands back the status that it is given, which is returned below.
  (void)CloseForms(status);
  if (gST->ConOut) {
    ResetConsole();
    gST->ConOut->EnableCursor(gST->ConOut, false);
  }
  return status;
}

EFI_STATUS EnterGraphicalSetup() {
  StopPostTimer();
  const ScopedValue inSetup(gBoot.inSetup, true);
  gSave.saved = false;
  UpdateVersionStrings();
  DebugPrint("setup: entered\n");
  return gFrontEnd ? gFrontEnd->StartGraphicalSetup() : EFI_UNSUPPORTED;
}

}  // namespace engine
