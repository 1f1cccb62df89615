/*
 * Runs rounds of a password popup until a password is stored or the user stops. Each round finds
 * out whether a password is set, collects the entries, checks them and stores the new text. The
 * password may be kept by a driver behind its callback, by a drive, or as a stored question value,
 * and the helpers pick the way for each control. Typed text goes straight from the key handler
 * into the round's Entries, which the later steps read.
 */
#include "frontend/dialogs/password_popup.h"

#include "engine/core/drive_security.h"
#include "engine/core/passwords.h"
#include "engine/core/strings.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/control_values.h"
#include "engine/forms/ifr_fields.h"
#include "frontend/dialogs/dialog.h"
#include "frontend/dialogs/message_box.h"
#include "ui/scale.h"

namespace frontend {
namespace {

using engine::CONTROL_RECORD;

// The popup's fields hold the addresses of these texts, so an Entries has to outlive the popup
// that fills it. The capacity counts characters, not bytes.
struct Entries {
  explicit Entries(size_t capacity) : current(capacity), fresh(capacity), confirmation(capacity) {}

  SecretText current, fresh, confirmation;
};

enum class Verdict { Store, Clear, Invalid, WrongCurrent };

// The popup.

enum class Key { Prompt, Field };

// Lines are 48 apart: the three fields start 16, 64 and 112 below the dialog's top, and each
// prompt sits 9 lower than its field.
constexpr int kFirstFieldTop = kDialogTop + 16, kFieldPitch = 48, kPromptOffset = 9;
constexpr int kPromptWidth = 264;

constexpr PAGE_WIDGET_RECORD kButtons[] = {kOkButton.OnActivate([] { AnswerPopup(true); }), kCancelButton};
constexpr auto kFieldStyles =
    Styles(Style(Key::Prompt, Set(Prop::X, kDialogLeft), Width(kPromptWidth), style::kBodyText),
           Style(Key::Field, Set(Prop::X, kDialogLeft + kPromptWidth), Width(304), style::kEditBox));

/// A masked box never hands its text over, so this follows the keys.
void TypePasswordCharacter(ITEM_NODE& field, ui::ControlEvent& event) {
  SecretText& text = *reinterpret_cast<SecretText*>(field.Parameter<uintptr_t>());
  if (event.code == ui::EventCode::Backspace) return text.RemoveLast();
  const bool printable = event.character >= u' ' && event.character <= u'~';
  // Append is tried only for printable ASCII. If it takes nothing, the event's character is
  // replaced, so that the box does not accept a key that the text lacks.
  if (!printable || !text.Append(event.character)) event.character = ui::kRefusedCharacter;
}

void AppendField(ITEM_NODE& popup, int line, SetupString prompt, SecretText& text) {
  const int top = kFirstFieldTop + line * kFieldPitch;
  AppendChildItem(popup, Label(Key::Prompt, prompt), kFieldStyles)
      .properties.emplace_back(Prop::Y, ui::ScaleY(top + kPromptOffset));
  const auto row =
      EditBox(Key::Field, ValueKind::MaskedText).For(reinterpret_cast<uintptr_t>(&text)).OnKey(TypePasswordCharacter);
  ITEM_NODE& field = AppendChildItem(popup, row, kFieldStyles);
  field.properties.emplace_back(Prop::Y, ui::ScaleY(top));
  // The lower limit is 0 so that a field may stay empty, which is how a password is cleared. The
  // question's own minimum is checked later, in CheckPasswordEntries.
  SetItemData(field, ui::LengthRange{0, static_cast<uint16_t>(text.Capacity())});
  SetItemValue(field, u"");
}

/// False when the user cancelled.
bool Ask(Entries& entries, bool askCurrent) {
  const ItemRef popup = BuildDialog(DialogSize::Standard, engine::Text(Str::EnterPassword), {});
  int line = 0;
  if (askCurrent) AppendField(*popup, line++, Str::EnterCurrentPassword, entries.current);
  AppendField(*popup, line++, Str::CreateNewPassword, entries.fresh);
  AppendField(*popup, line++, Str::ConfirmNewPassword, entries.confirmation);
  AppendItems(*popup, kButtons, DialogStyles(DialogSize::Standard));
  return RunPopup(*popup).has_value();
}

// The question.

bool IsDrivePassword(const CONTROL_RECORD& control) { return control.variable == Var::DriveSecurity; }

// For a drive, validation without any password succeeds when one is set.
bool IsPasswordSet(const CONTROL_RECORD& control) {
  return IsDrivePassword(control) ? !EFI_ERROR(engine::ValidateDrivePassword(control, std::nullopt))
                                  : engine::IsPasswordControlSet(control);
}

bool IsCurrentPassword(const CONTROL_RECORD& control, const SecretText& text) {
  if (IsDrivePassword(control)) return !EFI_ERROR(engine::ValidateDrivePassword(control, text.View()));
  SecretText stored(text.Capacity());
  // A stored value that cannot be read counts as a wrong password, so a failed read never lets the
  // user past this check.
  return !EFI_ERROR(engine::ReadControlValue(control, stored.MutableFieldBytes())) &&
         engine::IsStoredPasswordOf(control, stored.FieldBytes(), text.View());
}

/// A driver that asks for its password questions' callbacks keeps the passwords itself, and checks them.
bool IsKeptByDriver(const CONTROL_RECORD& control) {
  return control.flags.callback && !engine::IsEncodedPasswordControl(control);
}

// Hands the text to the driver and takes success as consent. It serves twice: to check the current
// password, and from StorePassword to hand over the new one.
bool IsRightForDriver(const CONTROL_RECORD& control, const SecretText& text) {
  return !EFI_ERROR(engine::CallPasswordCallback(control, text.View()));
}

// The order matters: upper-casing comes before any comparison, and the current password is proved
// before a clear or a change is considered.
Verdict CheckPasswordEntries(const CONTROL_RECORD& control, Entries& entries, bool isSet) {
  if (control.variable == Var::Passwords || IsDrivePassword(control)) {
    // This changes the entries in place, so "abc1" is also stored as "ABC1".
    for (SecretText* text : {&entries.current, &entries.fresh, &entries.confirmation}) WideUpperCase(text->Field());
  }
  if (isSet) {
    if (entries.current.Empty()) return Verdict::Invalid;
    const bool right = IsKeptByDriver(control) ? IsRightForDriver(control, entries.current)
                                               : IsCurrentPassword(control, entries.current);
    if (!right) return Verdict::WrongCurrent;
    // Both fields must be empty to clear. If only one is, the comparison below fails and the
    // entries are invalid.
    if (entries.fresh.Empty() && entries.confirmation.Empty()) return Verdict::Clear;
  }
  // With a minimum of 3, "AB" typed twice is invalid, and so is "ABC" with "ABD"; "ABC" typed
  // twice is stored.
  const bool longEnough = entries.fresh.Length() >= engine::IfrGetMinimum(control);
  return longEnough && entries.fresh.View() == entries.confirmation.View() ? Verdict::Store : Verdict::Invalid;
}

/// An empty text clears the password.
bool StorePassword(const CONTROL_RECORD& control, const SecretText& text) {
  if (IsKeptByDriver(control)) return IsRightForDriver(control, text);
  const auto write = [&] {
    // The drive's way is tried for each control that gets here. Only EFI_UNSUPPORTED leads on to
    // writing the question's value; any other error is kept as the result.
    EFI_STATUS status = engine::SetDrivePassword(control, text.View());
    if (status == EFI_UNSUPPORTED) {
      const SecretText stored = engine::StoredPasswordForm(control, text.View(), text.FieldBytes().size());
      status = engine::WriteControlValue(control, stored.FieldBytes());
    }
    engine::RefreshDriveSecurityRecord();
    return status;
  };
  return engine::ChangeQuestion(control, {.write = write, .clearText = text.View()}).stands;
}

/// One round of the popup; true when the user wants another.
bool TryOnce(const CONTROL_RECORD& control) {
  bool isSet = false;
  if (IsKeptByDriver(control)) {
    // Calling without a password asks the driver for its state: success means none is set,
    // EFI_ALREADY_STARTED that the current one must be given. The latter is an error code too,
    // hence the exception below.
    const EFI_STATUS status = engine::CallPasswordCallback(control, std::nullopt);
    isSet = status == EFI_ALREADY_STARTED;
    if (EFI_ERROR(status) && !isSet) {
      // The driver allows no change now.
      ShowMessageBox(Str::Error, Str::PasswordNotChanged);
      return false;
    }
  } else {
    isSet = IsPasswordSet(control);
  }
  // The question's width is in bytes: 40 bytes make room for 20 characters. The entries are new in
  // each round, so a retry starts with empty fields.
  Entries entries(engine::IfrGetQuestionWidth(control.question) / sizeof(char16_t));
  if (!Ask(entries, isSet)) return false;

  const auto offerRetry = [](SetupString why) { return ShowMessageBox(Str::Error, why, BoxButtons::OkCancel); };
  switch (CheckPasswordEntries(control, entries, isSet)) {
    case Verdict::Invalid: return offerRetry(Str::InvalidPassword);
    case Verdict::WrongCurrent: return offerRetry(Str::InvalidCurrentPassword);
    case Verdict::Clear:
      // Refusing to clear leads back to the popup instead of ending it.
      if (!ShowMessageBox(Str::Warning, Str::ClearOldPassword, BoxButtons::OkCancel)) return true;
      break;
    case Verdict::Store: break;
  }
  // Clear arrives here with an empty new password. A successful store ends the rounds without
  // asking; after a failure the user chooses.
  return !StorePassword(control, entries.fresh) && offerRetry(Str::PasswordNotChanged);
}

}  // namespace

void RunPasswordPopup(const CONTROL_RECORD& control) {
  while (TryOnce(control)) {
  }
}

}  // namespace frontend
