// How the engine and the toolkit, which know nothing of the front end, reach it.
#include "engine/core/front_end.h"
#include "engine/core/hooks.h"
#include "engine/core/settings/save.h"
#include "engine/core/strings.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/dynamic_forms.h"
#include "frontend/dialogs/edit_popup.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/exit_actions.h"
#include "frontend/hot_keys.h"
#include "frontend/items/page_stack.h"
#include "frontend/on_screen_keyboard.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/profiles/profile_page.h"
#include "frontend/questions/special_lists.h"
#include "frontend/session.h"
#include "generated/setup_strings.h"
#include "platform/print.h"
#include "ui/application_hooks.h"
#include "ui/controls/edit_box.h"

namespace frontend {
namespace {

class GraphicalFrontEnd final : public engine::FrontEnd {
 public:
  [[nodiscard]] EFI_STATUS StartGraphicalSetup() override { return frontend::StartGraphicalSetup(); }
  void OnHotKey(engine::SetupHotKey key) override { frontend::OnHotKey(key); }
  void RunExitAction(uint16_t id) override { frontend::RunExitAction(static_cast<ExitAction>(id)); }
  [[nodiscard]] EFI_STATUS HandleActionRequest(EFI_BROWSER_ACTION_REQUEST request) override;

  bool ShowTimedMessageBox(std::u16string_view title, std::u16string_view text, uint8_t seconds) override {
    if (!CurrentPage()) return false;
    ShowMessageBoxText(title, text, BoxButtons::Ok, seconds);
    return true;
  }

  std::optional<EFI_HII_POPUP_SELECTION> AskPopup(EFI_HII_POPUP_STYLE style, EFI_HII_POPUP_TYPE type,
                                                  std::u16string_view text) override;

  bool LendKeyboard() override { return LendKeyboardToDriver(); }
  void TakeKeyboardBack() override { TakeKeyboardFromDriver(); }

  uint8_t GetEditKeyFlags() const override { return static_cast<uint8_t>(ui::EditKeyFlags); }
  [[nodiscard]] EFI_STATUS ShowEditBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt,
                                       char16_t* text, size_t mostCharacters) override {
    return ShowEditBoxPopup(strings, title, prompt, text, mostCharacters);
  }
  [[nodiscard]] EFI_STATUS RunProfilePage(PROFILE_CALLBACK callback) override {
    return frontend::RunProfilePage(callback);
  }

  void OnPageRemoved(const engine::PAGE_RECORD& page) override {
    OnAdvancedPageRemoved(page);
    formsChanged_ = true;
  }
  void RebindAdvancedPages() override { formsChanged_ = true; }
  void OnPageAdded(const engine::PAGE_RECORD&) override { formsChanged_ = true; }
  void OnControlRefreshed(const engine::CONTROL_RECORD&) override { valuesChanged_ = true; }

  uint16_t CurrentAdvancedPageIndex() const override { return frontend::CurrentAdvancedPageIndex(); }
  uint16_t DynamicPageParentIndex() const override { return frontend::DynamicPageParentIndex(); }
  void SwitchAdvancedPage(uint16_t page) override { frontend::SwitchAdvancedPage(page); }
  [[nodiscard]] EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles,
                                        const std::optional<EFI_GUID>& formSet) override {
    OnMainTurn();  // Its driver has just published or updated the forms.
    return frontend::ShowSentForm(handles, formSet);
  }

  /// The pages follow once, when the engine has worked off all that drivers did since the last turn.
  void OnMainTurn() {
    if (engine::PackageNotificationsPending()) engine::ProcessPackageNotifications();
    if (std::exchange(formsChanged_, false)) frontend::RebindAdvancedPages();
    if (std::exchange(valuesChanged_, false)) RefreshAdvancedPage();
  }

 private:
  bool formsChanged_ = false, valuesChanged_ = false;
};

/// Stores what a driver asked for, and tells it. False, after saying so, when a value could not be stored.
bool Submit(EFI_STATUS status, EFI_HII_HANDLE handle) {
  if (EFI_ERROR(status)) {
    ShowMessageBox(Str::Error, Str::SaveFailed);
    return false;
  }
  engine::CallSubmittedCallbacks([handle](const engine::CONTROL_RECORD& control) { return control.handle == handle; });
  return true;
}

// None of these asks the user anything: the driver has decided.
EFI_STATUS GraphicalFrontEnd::HandleActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  if (request == EFI_BROWSER_ACTION_REQUEST_RESET) {
    engine::gSave.resetRequested = true;
    return EFI_SUCCESS;
  }
  const engine::PageIndex page = CurrentAdvancedPageIndex();
  const engine::PAGE_RECORD* record = engine::GetPageRecord(page);
  // Drivers are also called before the first page is shown, and after the last.
  if (!record || !record->handle) return EFI_SUCCESS;
  const EFI_HII_HANDLE handle = record->handle;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      if (Submit(engine::SubmitFormSetValues(handle), handle)) LeaveFormSet(handle);
      break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      // The driver asked to leave; the form is left whether or not its values could be read again.
      (void)engine::DiscardFormSetValues(handle);
      LeaveFormSet(handle);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      if (Submit(engine::SubmitPageValues(page), handle) && request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT)
        GoToParentPage();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      // A value that cannot be read again keeps the edit, which the page goes on showing.
      (void)engine::DiscardPageValues(page);
      if (request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT) GoToParentPage();
      break;
    default: break;
  }
  return EFI_SUCCESS;
}

std::optional<EFI_HII_POPUP_SELECTION> GraphicalFrontEnd::AskPopup(EFI_HII_POPUP_STYLE style, EFI_HII_POPUP_TYPE type,
                                                                   std::u16string_view text) {
  if (!CurrentPage()) return std::nullopt;
  const SetupString title = style == EfiHiiPopupStyleError     ? Str::Error
                            : style == EfiHiiPopupStyleWarning ? Str::Warning
                                                               : Str::Information;
  switch (type) {
    case EfiHiiPopupTypeOk:
      ShowMessageBoxText(engine::Text(title), text, BoxButtons::Ok);
      return EfiHiiPopupSelectionOk;
    case EfiHiiPopupTypeOkCancel:
      return ShowMessageBoxText(engine::Text(title), text, BoxButtons::OkCancel) ? EfiHiiPopupSelectionOk
                                                                                 : EfiHiiPopupSelectionCancel;
    // The boxes have no third button: a box that is closed without an answer says No, which a warning also starts on.
    default:
      const BoxButtons buttons = style == EfiHiiPopupStyleInfo ? BoxButtons::YesNo : BoxButtons::YesNoSafe;
      return ShowMessageBoxText(engine::Text(title), text, buttons) ? EfiHiiPopupSelectionYes : EfiHiiPopupSelectionNo;
  }
}

GraphicalFrontEnd gGraphicalFrontEnd;

SetupString WordId(ui::ControlWord word) {
  switch (word) {
    case ui::ControlWord::On: return Str::SwitchOn;
    case ui::ControlWord::Off: return Str::SwitchOff;
    case ui::ControlWord::Set: return Str::PickerSet;
    case ui::ControlWord::Cancel: return Str::Cancel;
  }
  return Str::Cancel;
}

void ReportInvalidRange(void* userData) {
  const ItemRef field(static_cast<ITEM_NODE*>(userData));
  ShowMessageBox(Str::Error, Str::InvalidInputRange);
  if (field) FocusItem(*field);
}

}  // namespace

void InstallFrontEnd() {
  engine::gFrontEnd = &gGraphicalFrontEnd;
  ui::Hooks.mapKeyToAction = [](const KEY_RECORD& key) {
    return static_cast<ui::Action>(engine::HookMapKeyToAction(key));
  };
  ui::Hooks.onMainTurn = [] { gGraphicalFrontEnd.OnMainTurn(); };
  ui::Hooks.weekdayName = [](unsigned day) { return engine::Text(engine::DayName(day)); };
  ui::Hooks.controlWord = [](ui::ControlWord word) { return engine::Text(WordId(word)); };
  ui::Hooks.fanPointText = [](int degrees, int percent) {
    return Format(engine::Text(Str::FanPointTip), degrees, percent);
  };
  ui::Hooks.reportInvalidRange = ReportInvalidRange;
}

}  // namespace frontend
