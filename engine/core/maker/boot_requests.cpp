// What each value of "BootFlow" makes the boot flow do.
#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_keys.h"
#include "engine/core/boot/launch.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/screen/post_screen.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/post_services.h"
#include "platform/contracts/setup_variables.h"

namespace engine {
namespace {

struct PageName {
  uint16_t formSetClass, subClass;
  EFI_FORM_ID formId;
};

struct BOOT_FLOW_ROW {
  BootFlowValue value;
  std::optional<PageName> page;
  bool staysInSetup = false;
  bool retriesBootOrder = false;
  bool fallsBackToShell = false;
  bool endsWait = false;
  EFI_STATUS (*callback)() = nullptr;
};

[[nodiscard]] EFI_STATUS RequestBootFlowState7() {
  gBoot.value = BootFlowValue::FastBoot;
  return EFI_SUCCESS;
}

constexpr PageName kMainPage{kMainFormSetClass, 0, HiiId(BoardForm::Main)};

constexpr BOOT_FLOW_ROW kBootFlowTable[] = {
    {BootFlowValue::None},
    {BootFlowValue::FirmwareUpdate, kMainPage},
    {BootFlowValue::EnterSetup, kMainPage},
    {.value = BootFlowValue::ErrorPage, .page = PageName{0xF00C, 0, 1}, .staysInSetup = true, .fallsBackToShell = true},
    {.value = BootFlowValue::RecoveryPage, .page = PageName{0x40, 0, 1}, .fallsBackToShell = true},
    {.value = BootFlowValue::SecurityPage, .page = PageName{0x79, 0, 1}, .fallsBackToShell = true},
    {.value = BootFlowValue::FirmwareUi, .page = kMainPage, .fallsBackToShell = true},
    {.value = BootFlowValue::PlatformImage, .callback = ShowPlatformPostImage},
    {.value = BootFlowValue::HotKeyBoot, .callback = LaunchHotKeyBootOption},
    {.value = BootFlowValue::BootMenu, .callback = RequestBootMenu},
    {BootFlowValue::Proceed},
    {.value = BootFlowValue::RetryBootOrder, .retriesBootOrder = true, .endsWait = true},
    {.value = BootFlowValue::FastBoot, .fallsBackToShell = true, .endsWait = true, .callback = RequestBootFlowState7},
};

const BOOT_FLOW_ROW* RequestedRow() {
  const BootFlowValue tpm = kTpmBootFlow.ReadAs<BootFlowValue>().value_or(BootFlowValue::None);
  return FindBy(kBootFlowTable, &BOOT_FLOW_ROW::value, tpm != BootFlowValue::None ? tpm : ReadBootFlowVariable());
}

void FindPageByFormId(const PageName& name) {
  const PAGE_RECORD* page = FindIf(Model().pages, [&name](const PAGE_RECORD& each) {
    return each.formId == name.formId && FormSetOf(each).formSetClass == name.formSetClass &&
           FormSetOf(each).subClass == name.subClass;
  });
  if (!page) return;
  gBoot.setupRequested = true;
  SetupEntryPage = page->index;
}

}  // namespace

EFI_STATUS ProcessBootFlowRequest() {
  const BOOT_FLOW_ROW* row = RequestedRow();
  if (!row) return EFI_SUCCESS;
  const EFI_STATUS status = row->callback ? row->callback() : EFI_SUCCESS;
  if (row->page) FindPageByFormId(*row->page);
  if (row->endsWait) {
    gBoot.setupRequested = false;
    return EFI_NOT_STARTED;
  }
  // These two mean something else to the boot flow, and a loader that a hot key started may return either.
  if (status == EFI_UNSUPPORTED || status == EFI_NOT_STARTED) return EFI_ABORTED;
  return row->staysInSetup ? EFI_UNSUPPORTED : status;
}

EFI_STATUS CheckBootFlowRequest() {
  const BOOT_FLOW_ROW* row = RequestedRow();
  if (!row) return EFI_SUCCESS;
  if (row->page) {
    FindPageByFormId(*row->page);
    return EFI_NOT_STARTED;
  }
  if (row->fallsBackToShell) {
    // The shell below is the fallback when no loader starts.
    (void)LaunchApplicationByPath(kRemovableMediaLoader);
    SignalGuidEvent(milestone::kBeforeShell);
    // Nothing is left to try: the boot flow goes on.
    (void)LaunchFvApplication(kShellFile);
  }
  return row->retriesBootOrder ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

}  // namespace engine
