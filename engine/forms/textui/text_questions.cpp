#include "engine/forms/textui/text_questions.h"

#include "engine/core/drive_security.h"
#include "engine/core/passwords.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/textui/msg_box.h"
#include "engine/forms/textui/popup_edit.h"

namespace engine {
namespace {

std::optional<SecretText> EditInPopup(const CONTROL_RECORD& control, std::u16string title, std::u16string_view text,
                                      Masked masked) {
  PopupEdit popup(std::move(title), IfrGetMaximum(control), text, masked);
  return popup.RunModal() ? std::optional(popup.Text()) : std::nullopt;
}

/// Tells the user when it is not.
bool IsLongEnough(const CONTROL_RECORD& control, const SecretText& text) {
  const bool enough = text.Length() >= IfrGetMinimum(control);
  if (!enough) ShowError(Str::InvalidInputRange);
  return enough;
}

std::nullopt_t RefusePassword() {
  ShowError(Str::InvalidPassword);
  return std::nullopt;
}

}  // namespace

int StringCtrl::GetControlHeight(const Area& frame) {
  return std::max(ValueControl::GetControlHeight(frame), WrappedRows(ReadControlText(record_), ValueWidthIn(frame)));
}

void StringCtrl::Paint() {
  PaintPrompt();
  const Area area = ValueAreaOf(box_);
  const std::u16string value = ReadControlText(record_);
  DrawTextIn(area, area.height > 1 ? value : Ellipsized(value, area.width), ValueColors());
}

EFI_STATUS StringCtrl::OnInput(const Input& input) {
  if (CodeOf(input) != ActionCode::Select) return EFI_UNSUPPORTED;
  const auto text = EditInPopup(record_, Prompt(), ReadControlText(record_), Masked::No);
  if (!text) return EFI_SUCCESS;
  return IsLongEnough(record_, *text) && Report(text->FieldBytes()) ? EFI_SUCCESS : EFI_ABORTED;
}

EFI_STATUS PasswordCtrl::Activate() {
  if (record_.flags.readOnly) return EFI_UNSUPPORTED;
  if (IsSet()) {
    const auto current = Ask(Str::EnterCurrentPassword);
    if (!current) return EFI_SUCCESS;
    if (!IsCurrentPassword(*current)) {
      RefusePassword();
      return EFI_SUCCESS;
    }
  }
  if (const auto password = AskNewPassword()) Store(*password);
  return EFI_SUCCESS;
}

bool PasswordCtrl::IsSet() const {
  return IsDrivePassword() ? !EFI_ERROR(ValidateDrivePassword(record_, std::nullopt)) : IsPasswordControlSet(record_);
}

bool PasswordCtrl::IsCurrentPassword(const SecretText& typed) const {
  if (IsDrivePassword()) return !EFI_ERROR(ValidateDrivePassword(record_, typed.View()));
  SecretText stored(typed.Capacity());
  if (EFI_ERROR(ReadControlValue(record_, stored.MutableFieldBytes()))) return false;
  return IsStoredPasswordOf(record_, stored.FieldBytes(), typed.View());
}

std::optional<SecretText> PasswordCtrl::Ask(SetupString title) const {
  auto typed = EditInPopup(record_, Text(title), {}, Masked::Yes);
  if (typed && (IsDrivePassword() || record_.variable == Var::Passwords)) WideUpperCase(typed->Field());
  return typed;
}

std::optional<SecretText> PasswordCtrl::AskNewPassword() const {
  for (;;) {
    auto password = Ask(Str::CreateNewPassword);
    if (!password) return std::nullopt;
    if (password->Empty() && !IsDrivePassword()) {
      if (!IsSet()) return RefusePassword();
      if (ShowMsgBox(BoxOf(Str::Warning, Str::ClearOldPassword), MessageBoxType::YesNo) == kAnswerYes) return password;
      continue;
    }
    if (!password->Empty() && !IsLongEnough(record_, *password)) return std::nullopt;
    const auto confirmation = Ask(Str::ConfirmNewPassword);
    if (!confirmation) return std::nullopt;
    if (confirmation->View() != password->View()) return RefusePassword();
    return password;
  }
}

void PasswordCtrl::Store(const SecretText& password) {
  EFI_STATUS written = EFI_SUCCESS;
  const auto write = [&] {
    written = host_.OnPasswordChanged(record_, password.View());
    RefreshDriveSecurityRecord();
    return written;
  };
  // A driver that refuses says so itself; a write that fails is told here.
  (void)ChangeQuestion(record_, {.write = write, .clearText = password.View()});
  if (EFI_ERROR(written)) ShowError(Str::PasswordNotChanged);
}

}  // namespace engine
