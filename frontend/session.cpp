#include "frontend/session.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_menu.h"
#include "engine/core/boot/boot_options.h"
#include "engine/core/boot/setup_lock.h"
#include "engine/core/entry.h"
#include "engine/core/hooks.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/settings/defaults.h"
#include "engine/core/settings/save.h"
#include "engine/core/setup_entry.h"
#include "frontend/access.h"
#include "frontend/board_settings.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/exit_actions.h"
#include "frontend/features.h"
#include "frontend/flash_utility_link.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/on_screen_keyboard.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/dashboard/dashboard.h"
#include "frontend/pointer_device.h"
#include "frontend/post_services.h"
#include "platform/contracts/image_resource.h"
#include "platform/debug.h"
#include "platform/firmware_file.h"
#include "platform/hob.h"
#include "platform/protocol.h"
#include "ui/application.h"
#include "ui/frame_buffer.h"
#include "ui/root_element.h"
#include "ui/screen.h"
#include "ui/text/fonts.h"

namespace frontend {
namespace {

using engine::gBoot;
using engine::Hook;

/// The first is the default face. One that the volume lacks is left out.
constexpr EFI_GUID kFontFiles[] = {
    "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid,
    "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid,
    "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid,
};

/// What boxes lie on before there is a page.
enum class Key { Backdrop, Ground };
constexpr PAGE_WIDGET_RECORD kBackdrop[] = {
    Page(Key::Backdrop),
    // Mostly it is gone before it is seen, and decoding the picture would only delay the first page.
    Image(Key::Ground).OnlyIf([] { return gBoot.state == BootFlowState::BootMenu; }),
};
constexpr auto kBackdropStyles =
    Styles(Style(Key::Backdrop, style::kFullScreen, Fill(theme::kGround)), Style(Key::Ground, style::kGround));

CPointerDevice* gPointer = nullptr;
/// The model is built, and has to be freed at the end of the run.
bool gFrontEndReady = false;

void LoadSetupFonts() {
  for (const EFI_GUID& file : kFontFiles) ui::AddFont(file, FindFirmwareSection(file));
}

bool BuildSetupModel() {
  gBoot.setupRequested = false;
  const OnExit forgetStoredValues(engine::FreeVarCache);
  return !EFI_ERROR(engine::OpenFormsWithDefaults());
}

void ClearResetRequest() {
  // A request that stays set only asks the platform for a reset after the next save.
  if (const auto request = engine::FindVarStoreF017())
    (void)engine::SetVarCacheValue(*request, 0, BytesOf(uint16_t{0}));
}

/// Either chooses the entry to boot, or asks for setup.
void RunBootDevicePopup() {
  std::vector<size_t> entries;
  std::vector<std::u16string> names;
  for (size_t entry = 0; entry < engine::GetBootEntryCount(); ++entry) {
    auto name = engine::GetBootEntryName(entry);
    if (!name || engine::IsBootEntryDisabled(entry, false, false)) continue;
    entries.push_back(entry);
    names.push_back(std::move(*name));
  }
  names.push_back(engine::Text(Str::EnterSetup));

  const auto chosen =
      RunListPopup(engine::Text(Str::SelectBootDevice), engine::Text(Str::BootMenuHelp), std::move(names));
  if (!chosen) engine::InvokeHook(Hook::BeforeBoot);
  gBoot.setupRequested = chosen == entries.size();
  engine::gChosenBootEntry = chosen && *chosen < entries.size() ? entries[*chosen] : 0;
}

/// Returns for "Enter Setup", and when nothing would boot.
void ShowBootMenuBeforeSetup() {
  RunBootDevicePopup();
  LendScreen([] { engine::InvokeHook(Hook::BootMenuChoice, engine::BootEachOption); });
  gBoot.setupRequested = true;
}

/// False when there is nothing to show.
bool OpenFirstPage() {
  const BootMode mode = CurrentBootMode();
  const bool updating = mode == BootMode::FlashUpdate || mode == BootMode::Recovery;
  // The user level may not flash, as the Tool tab greys the utility for it: an update that the operating system asked
  // for waits for the administrator, and the machine boots as it would.
  if (updating && !MayChangeSettings()) return false;
  const bool ready = !updating && RunSetupFrontEnd();
  if (!MayChangeSettings() || (!updating && kEnterJyUpdate.ReadAs<uint8_t>() != 1)) return ready;
  // The flash utility tells its own failures.
  (void)RunFlashUtility();
  return true;
}

void BuildGraphicalSetup() {
  const PostServiceLoan graphicalBoxes;
  SetCurrentPage(*BuildItemTree(kBackdrop, kBackdropStyles));
  if (gBoot.state == BootFlowState::BootMenu) ShowBootMenuBeforeSetup();
  gBoot.state = BootFlowState::GraphicalSetup;

  if (OpenFirstPage()) ui::App().Run();
  CloseAllPages();
  NotifyFeatures(&Feature::stop);
}

[[nodiscard]] EFI_STATUS RunOnScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, POINTER_PROTOCOL& pointerProtocol) {
  LoadSetupFonts();
  const OnExit releaseFonts(ui::ReleaseFonts);
  RETURN_IF_ERROR(ui::CRootElement::Open(graphics));
  const OnExit closeToolkit(ui::CRootElement::Close);
  CPointerDevice pointer(pointerProtocol, ui::CScreen::GetInstance().Bounds());
  const ScopedValue inUse(gPointer, &pointer);
  const KeyboardOverlay keyboard(pointerProtocol);

  ui::App().quit = false;
  BuildGraphicalSetup();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StartGraphicalSetup() {
  auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* pointer = Locate<POINTER_PROTOCOL>();
  auto* images = Locate<IMAGE_RESOURCE_PROTOCOL>();
  if (!graphics || !pointer || !images) return EFI_NOT_FOUND;

  // This asks for the setup password, in text mode, so it comes before the mode is chosen.
  // It fails only without memory for the cache; every read then falls back to the stored value.
  (void)engine::InitializeBootMenu();
  engine::SelectSetupGraphicsMode(*graphics);
  images->Open(&kImagePackageFile);
  const EFI_STATUS status = RunOnScreen(*graphics, *pointer);
  images->Close(&kImagePackageFile);
  engine::ClearGraphicsScreen();

  // It hands back the status that it is given.
  if (std::exchange(gFrontEndReady, false)) (void)engine::FreeSetupResources(EFI_SUCCESS);
  if (engine::gSave.resetPending || engine::gSave.resetRequested) engine::ResetAfterSetup();
  return status;
}

bool RunSetupFrontEnd() {
  if (!std::exchange(gFrontEndReady, true)) {
    if (!BuildSetupModel()) return false;
    engine::InvokeHook(Hook::BeforePagesBuilt, engine::AdjustMakerPages);
    engine::InvokeHook(Hook::AfterPagesAdjusted);
    ClearResetRequest();
    NotifyFeatures(&Feature::start);
  }
  // A driver that shows its own forms leaves the board's out.
  const bool dashboard = StartsInDashboard() && !engine::SetupEntryPage && FindPageRecordById(BoardForm::Main);
  SelectAdvancedStartPage();
  dashboard ? RefreshDashboard() : ShowAdvancedMode();
  return true;
}

bool LaunchFromSetup(const std::function<void()>& launch) {
  if (engine::gSave.resetPending) ConfirmSaveAndReset();
  if (engine::gSave.resetPending || engine::gBoot.stayInSetup) return false;
  LendScreen(launch);
  return true;
}

void LendScreen(const std::function<void()>& launch) {
  const engine::Resolution resolution = engine::GetScreenResolution();
  gPointer->Release();
  engine::ClearGraphicsScreen();
  launch();
  engine::ReenterSetupAfterLock();
  gPointer->Reclaim();
  if (engine::GetScreenResolution() != resolution) engine::SetNearestGraphicsMode(resolution);
  ui::CScreen& screen = ui::CScreen::GetInstance();
  screen.InvalidateArea(screen.Bounds());
  ShowItemPage(*ShownPage());
}

bool IsPointerBusy() { return gPointer && gPointer->IsBusy(); }

void ShowPointer(bool shown) {
  if (ui::CView* cursor = ui::CScreen::GetInstance().cursorView) cursor->SetVisible(shown);
  if (gPointer) gPointer->SetActivity(shown ? PointerActivity::Normal : PointerActivity::Suspended);
}

}  // namespace frontend
