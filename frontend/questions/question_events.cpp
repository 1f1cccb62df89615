#include "frontend/questions/question_events.h"

#include "engine/core/boot/order_questions.h"
#include "engine/core/settings/save.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/control_values.h"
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
  engine::SaveOldControlValue(nullptr);
  // From its callback a driver may refuse the way, or close the form.
  if (ReportChange(control) && CurrentAdvancedPageIndex() == from)
    SwitchAdvancedPage(control.targetPage, control.targetQuestionId);
}

void RunAction(const CONTROL_RECORD& control) {
  engine::RouteActionConfig(control);
  engine::SaveOldControlValue(nullptr);
  ReportChange(control);
}

void LoadDefaultStore(const CONTROL_RECORD& button) {
  engine::LoadFormDefaults(button.page, button.question.As<EFI_IFR_RESET_BUTTON>().DefaultId);
}

EFI_STATUS Write(const CONTROL_RECORD& control, const ControlValue& value) {
  if (const auto* time = std::get_if<EFI_TIME>(&value)) return engine::WriteDateTimeValue(control, *time);
  if (const auto* text = std::get_if<std::u16string>(&value)) return engine::WriteControlText(control, *text);
  if (const auto* order = std::get_if<ui::ItemOrder>(&value)) {
    return engine::WriteControlValue(control, ListBytesOf(control, *order));
  }
  return engine::WriteControlNumber(control, ui::NumberOf(value));
}

/// A question's value as it was before a change, to be put back.
class EarlierValue {
 public:
  explicit EarlierValue(const CONTROL_RECORD& control) : control_(control) {
    if (control.Is(ControlType::Date, ControlType::Time)) {
      if (EFI_ERROR(engine::ReadDateTimeValue(control, time_.emplace()))) time_.reset();
    } else if (bytes_.resize(engine::GetControlValueWidth(control));
               EFI_ERROR(engine::ReadControlValue(control, bytes_))) {
      bytes_.clear();
    }
  }

  void Restore() const {
    if (time_) engine::WriteDateTimeValue(control_, *time_);
    if (!bytes_.empty()) engine::WriteControlValue(control_, bytes_);
  }

 private:
  const CONTROL_RECORD& control_;
  std::optional<EFI_TIME> time_;
  std::vector<uint8_t> bytes_;
};

void ChangeValue(const CONTROL_RECORD& control, const ControlValue& value) {
  const EarlierValue earlier(control);
  engine::SaveOldControlValue(&control);
  if (EFI_ERROR(Write(control, value))) return;
  // A change that its form calls inconsistent does not stand, and its driver hears nothing of it.
  if (engine::CheckChangedQuestion(control)) {
    engine::SaveOldControlValue(nullptr);
    earlier.Restore();
    return;
  }
  if (!ReportChange(control)) return;
  if (control.flags.resetRequired) engine::gSave.resetPending = true;
}

void ChooseOption(const CONTROL_RECORD& control, size_t position) {
  const std::vector<engine::IfrOption> options = OptionsOf(control).list;
  if (position >= options.size()) return;
  const uint64_t value = options[position].value;
  ChangeValue(control, value);

  if (control.variable == Var::Language) return FollowLanguageSetting();
  if (position != 0 && IsDeleteMenu(control)) {
    control.variable == Var::DeleteBootOption ? engine::DeleteBootOption(value) : engine::DeleteDriverOption(value);
    RebuildAdvancedPage(CurrentAdvancedPageIndex());
  }
}

}  // namespace

bool ReportChange(const CONTROL_RECORD& control) {
  if (!control.flags.callback) return true;
  const EFI_STATUS status = engine::CallQuestionCallback(control, engine::CallbackAction::Change);
  return !EFI_ERROR(status) || status == EFI_UNSUPPORTED || status == EFI_NOT_FOUND;
}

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
