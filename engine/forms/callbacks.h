// Calls into the Config Access protocol of the driver that owns a form.
#pragma once

#include <functional>

#include "engine/forms/model.h"

namespace engine {

/// What a driver is told of its questions, other than a change (`ChangeQuestion`).
enum class CallbackAction {
  Retrieve,
  FormOpen,
  FormClose,
  Submitted,
};

/// A new value for a question, as the user gives it.
struct QuestionChange {
  /// Puts the new value into the cache. Without it the question's driver is only told, as of a link, an action or a
  /// reading that it rewrites.
  std::function<EFI_STATUS()> write;
  /// A new password in the clear, which its driver is passed in place of the form that the cache keeps.
  std::optional<std::u16string_view> clearText;
  /// The question's own inconsistent-if refuses the change before its driver hears of it, and its warning-ifs are
  /// shown, as on the graphical pages. The text pages check a page as it is left.
  bool checkedAtOnce = false;
};

struct ChangeResult {
  /// The new value, or the driver's answer to it, is in the cache. Otherwise the old value is.
  bool stands = false;
  /// The write's failure, `EFI_ABORTED` for a check that fired, or the driver's answer. `EFI_NOT_FOUND` from a driver,
  /// and `EFI_UNSUPPORTED` where no driver takes callbacks, let the value stand.
  EFI_STATUS status = EFI_SUCCESS;
};

/// The one way in which a question's value changes: the old value is kept, the new one written and checked, and then a
/// callback question's driver is asked in CHANGING, with the old value in the cache and the new one passed, and told in
/// CHANGED. The old value is back when the check fires, the driver refuses in CHANGING or fails CHANGED. A change that
/// stands, of a value or an action that requires a reset, leaves the reset pending for the end of setup. The caller
/// then shows the page's conditions anew.
[[nodiscard]] ChangeResult ChangeQuestion(const CONTROL_RECORD& control, const QuestionChange& change = {});

/// Passes the question's value to its driver and writes back what the driver makes of it, where the action allows.
[[nodiscard]] EFI_STATUS CallQuestionCallback(const CONTROL_RECORD& control, CallbackAction action);

/// Asks a callback question's driver for its value in a default store, with the browser action that the store has.
/// An error means that the driver gives none, and the form's own default stands.
[[nodiscard]] EFI_STATUS CallDefaultCallback(const CONTROL_RECORD& control, uint16_t defaultId);

/// Asks a password question's driver about a text, in CHANGING, as drivers that keep their passwords themselves expect:
/// without a text whether one is set (`EFI_ALREADY_STARTED` when it is), then whether the current one is right
/// (`EFI_SUCCESS`), then to take the new one. Nothing is written into the cache.
[[nodiscard]] EFI_STATUS CallPasswordCallback(const CONTROL_RECORD& control, std::optional<std::u16string_view> text);

/// Tells the driver that an action question was pressed.
[[nodiscard]] EFI_STATUS CallActionCallback(const CONTROL_RECORD& control);

/// Routes the configuration string of an action question, if it has one.
[[nodiscard]] EFI_STATUS RouteActionConfig(const CONTROL_RECORD& control);

/// Sends CHANGED, with the record's address as the value.
[[nodiscard]] EFI_STATUS CallSpecialControlCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID id,
                                                    const SPECIAL_GUID_RECORD& record);

/// Calls every callback question of every page.
void CallFormCallbacks(CallbackAction action);

/// Tells the drivers of the callback questions whose values were stored.
void CallSubmittedCallbacks(const std::function<bool(const CONTROL_RECORD&)>& stored);

/// The form in front is now that of `page`: the callback questions of the form that was get FORM_CLOSE, then those of
/// this one FORM_OPEN and RETRIEVE. The same form again tells nobody; `kNoPage` only closes the one that is open.
void VisitForm(PageIndex page);

}  // namespace engine
