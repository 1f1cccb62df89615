#include "engine/forms/textui/setup_app.h"

#include "engine/core/drive_security.h"
#include "engine/core/passwords.h"
#include "engine/core/settings/save.h"
#include "engine/core/var_cache.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/dynamic_forms.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/textui/hot_keys.h"
#include "engine/forms/textui/msg_box.h"

namespace engine {
namespace {

/// The lines of the navigation help that can be clicked.
namespace HelpLine {
enum : int { GeneralHelp = 4, PreviousValues, OptimizedDefaults, SaveAndExit, Back };
}

constexpr GUI_MSGBOX_REQUEST kGeneralHelp = BoxOf(Str::GeneralHelp, Str::NavigationHelp);
constexpr GUI_MSGBOX_REQUEST kLoadDefaults = BoxOf(Str::LoadOptimizedDefaults, Str::LoadOptimizedDefaultsQuestion);
constexpr GUI_MSGBOX_REQUEST kSaveAndExit = BoxOf(Str::SaveAndExit, Str::SaveAndExitQuestion);

}  // namespace

SetupApp::SetupApp(PageIndex first) : current_(first) {
  BuildPages();
  history_.RecordPageNavigation(kNoPage, first);
}

void SetupApp::BuildPages() {
  pages_.clear();
  ControlHost& host = *this;
  for (const PAGE_RECORD& record : Model().pages)
    pages_.push_back(record.handle ? std::make_unique<Page>(record, host) : nullptr);
}

void SetupApp::TakeInModelChanges() {
  if (!PackageNotificationsPending() || IsPageEditing()) return;
  const PAGE_RECORD shown = PageAt(current_) ? *GetPageRecord(current_) : PAGE_RECORD{};
  const EFI_GUID formSet = FormSetOf(shown).guid;
  ProcessPackageNotifications();
  BuildPages();
  // The shown form may have a new place, or be gone.
  if (const PAGE_RECORD* edition = FindPageByFormSetAndFormId(formSet, shown.formId)) {
    current_ = edition->index;
  } else {
    current_ = PageAt(shown.parent) ? shown.parent : static_cast<PageIndex>(IndexIf(pages_, [](const auto& page) {
                                                                              return page != nullptr;
                                                                            }).value_or(kRootPage));
  }
}

bool SetupApp::IsPageEditing() const { return PageAt(current_) && PageAt(current_)->Controls().Editing(); }

EFI_STATUS SetupApp::Draw() {
  VisitForm(current_);
  return PageAt(current_) ? PageAt(current_)->Draw() : EFI_NOT_FOUND;
}

EFI_STATUS SetupApp::HandleAction(const Input& input) {
  const PageIndex before = current_;
  EFI_STATUS status = PageAt(current_) ? PageAt(current_)->HandleAction(input) : EFI_UNSUPPORTED;
  if (EFI_ERROR(status) && input.Code() == ActionCode::Escape && !IsPageModal(current_) && GoBack())
    status = EFI_SUCCESS;
  if (EFI_ERROR(status)) status = input.Pointer() ? OfferToClickZones(input) : OfferToHotKeys(input);
  history_.RecordPageNavigation(before, current_);
  TakeInModelChanges();
  return status;
}

EFI_STATUS SetupApp::OfferToHotKeys(const Input& input) {
  if (!input.Key() || !IsSetupHotKey(*input.Key())) return input.IsInertKey() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  DispatchHotKey(*input.Key());
  return EFI_SUCCESS;
}

EFI_STATUS SetupApp::OfferToClickZones(const Input& input) {
  static constexpr HOT_CLICK_ENTRY kFullZones[] = {{{1, 3, 65, 27}, &SetupApp::ClickControlArea},
                                                   {{67, 3, 33, 12}, nullptr},
                                                   {{67, 16, 33, 14}, &SetupApp::ClickNavigationHelp}};
  static constexpr HOT_CLICK_ENTRY kSmallZones[] = {{{1, 3, 52, 19}, &SetupApp::ClickControlArea},
                                                    {{54, 3, 25, 9}, nullptr},
                                                    {{54, 13, 25, 9}, &SetupApp::ClickNavigationHelp}};
  if (!PageAt(current_) || IsPageModal(current_) || (gGrid != kFullGrid && gGrid != kSmallGrid)) return EFI_UNSUPPORTED;
  for (const auto& [zone, handler] : gGrid == kFullGrid ? kFullZones : kSmallZones) {
    if (!zone.Contains(*input.Pointer())) continue;
    if (handler) (this->*handler)(input, static_cast<int>(input.Pointer()->row) - zone.row);
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

void SetupApp::ClickControlArea(const Input& click, int) {
  if (click.Code() == ActionCode::Escape) exit_ = ExitWithoutSaving();
}

void SetupApp::ClickNavigationHelp(const Input& click, int line) {
  if (click.Code() != ActionCode::Select && click.Code() != ActionCode::PointerSelect) return;
  if (line == HelpLine::GeneralHelp && current_ != kRootPage) ShowMsgBox(kGeneralHelp, kOkLeftAligned);
  if (line == HelpLine::PreviousValues) DiscardChanges(/*confirm=*/true);
  if (line == HelpLine::OptimizedDefaults) HookApplyDefaults(Caches().standardDefaults, &kLoadDefaults);
  if (line == HelpLine::SaveAndExit) exit_ = SettleSave(SaveChanges(&kSaveAndExit));
  if (line == HelpLine::Back) GoToParentPage();
}

bool SetupApp::GoBack() {
  Page* page = PageAt(current_);
  if (!page) return false;
  const PAGE_RECORD& record = *GetPageRecord(current_);
  const PageIndex previous = history_.FindPreviousPage(current_).value_or(record.parent);
  if (previous == kRootPage || !PageAt(previous)) return false;
  if (CheckInconsistentIf(record)) return true;
  page->Controls().Reset();
  current_ = previous;
  return true;
}

void SetupApp::GoToParentPage() {
  if (!GoBack()) exit_ = ExitWithoutSaving();
}

void SetupApp::OnMenuSelected(PageIndex page) {
  current_ = page;
  history_ = {};
}

void SetupApp::OnSubmenuSelected(PageIndex page, EFI_QUESTION_ID question) {
  if (!PageAt(page)) return;
  current_ = page;
  if (question != 0) PageAt(page)->Controls().FocusQuestion(question);
}

EFI_STATUS SetupApp::OnValueChanged(const CONTROL_RECORD& control, Bytes value) {
  return WriteControlValue(control, value);
}

EFI_STATUS SetupApp::OnPasswordChanged(const CONTROL_RECORD& control, std::u16string_view password) {
  EFI_STATUS status = SetDrivePassword(control, password);
  if (status == EFI_UNSUPPORTED) {
    const size_t width = IfrGetQuestionWidth(control.question);
    status = WriteControlValue(control, StoredPasswordForm(control, password, width).FieldBytes());
  }
  return status;
}

}  // namespace engine
