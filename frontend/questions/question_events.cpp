#include "frontend/questions/question_events.h"

#include "engine/core/boot/order_questions.h"
#include "engine/core/strings.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/password_popup.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/language_popup.h"
#include "frontend/questions/question_items.h"
#include "frontend/questions/special_controls.h"
#include "ui/screen.h"

namespace frontend {
namespace {

using engine::CONTROL_RECORD;
using engine::ControlType;

void FollowLink(CONTROL_RECORD& control) {
  const engine::PageIndex from = CurrentAdvancedPageIndex();
  const bool handled = HandleSpecialControl(control);
  if (control.targetPage == engine::kNoPage || (handled && !control.flags.callback)) return;
  // From its callback a driver may refuse the way, or close the form.
  if (engine::ChangeQuestion(control).stands && CurrentAdvancedPageIndex() == from)
    SwitchAdvancedPage(control.targetPage, control.targetQuestionId);
}

void RunAction(const CONTROL_RECORD& control) {
  // The driver tells its own failure; the action is spent either way.
  (void)engine::RouteActionConfig(control);
  (void)engine::ChangeQuestion(control);
}

void LoadDefaultStore(const CONTROL_RECORD& button) {
  const EFI_STATUS status = engine::LoadFormDefaults(button.page, button.question.As<EFI_IFR_RESET_BUTTON>().DefaultId);
  // A page that no driver owns has no defaults to load.
  if (EFI_ERROR(status) && status != EFI_UNSUPPORTED) ShowMessageBox(Str::Error, Str::DefaultsNotLoaded);
}

[[nodiscard]] EFI_STATUS Write(const CONTROL_RECORD& control, const ControlValue& value) {
  if (const auto* time = std::get_if<EFI_TIME>(&value)) return engine::WriteDateTimeValue(control, *time);
  if (const auto* text = std::get_if<std::u16string>(&value)) return engine::WriteControlText(control, *text);
  if (const auto* order = std::get_if<ui::ItemOrder>(&value)) {
    return engine::WriteControlValue(control, ListBytesOf(control, *order));
  }
  return engine::WriteControlNumber(control, ui::NumberOf(value));
}

void ChangeValue(const CONTROL_RECORD& control, const ControlValue& value) {
  // A change that its form calls inconsistent does not stand, and its driver hears nothing of it.
  EFI_STATUS written = EFI_SUCCESS;
  const engine::QuestionChange change{.write = [&] { return written = Write(control, value); }, .checkedAtOnce = true};
  (void)engine::ChangeQuestion(control, change);
  // A check that fires, or a driver that refuses, says so itself; a write that fails is told here.
  if (EFI_ERROR(written)) ShowMessageBox(Str::Error, Str::SettingNotChanged);
}

void ChooseOption(const CONTROL_RECORD& control, size_t position) {
  const std::vector<engine::IfrOption> options = OptionsOf(control).list;
  if (position >= options.size()) return;
  const uint64_t value = options[position].value;
  ChangeValue(control, value);

  if (control.variable == Var::Language) return FollowLanguageSetting();
  if (position != 0 && IsDeleteMenu(control)) {
    // A legacy group cannot be deleted, and stays; the page is made again either way.
    (void)(control.variable == Var::DeleteBootOption ? engine::DeleteBootOption(value)
                                                     : engine::DeleteDriverOption(value));
    RebuildAdvancedPage(CurrentAdvancedPageIndex());
  }
}

}  // namespace

void OnQuestionActivated(ITEM_NODE& item, ui::ControlEvent& event) {
  CONTROL_RECORD& control = *item.descriptor.control;
  switch (control.type) {
    case ControlType::Ref: FollowLink(control); break;
    case ControlType::Action: RunAction(control); break;
    case ControlType::Password: RunPasswordPopup(control); break;
    case ControlType::ResetButton: LoadDefaultStore(control); break;
    case ControlType::OneOf: ChooseOption(control, ui::NumberOf(event.value)); break;
    default:
      if (ui::HasValue(event.value)) ChangeValue(control, event.value);
  }
  // A driver that knows nothing of the POST manager draws its boxes on the text console, over the page.
  ui::CScreen& screen = ui::CScreen::GetInstance();
  if (control.flags.callback) screen.InvalidateArea(screen.Bounds());
  RefreshAdvancedPage();
}

}  // namespace frontend
