// Calls into the Config Access protocol of the driver that owns a form.
#pragma once

#include <functional>

#include "engine/forms/model.h"

namespace engine {

enum class CallbackAction {
  Change,  ///< CHANGING, then CHANGED.
  Retrieve,
  FormOpen,
  FormClose,
  Submitted,
};

/// Keeps a callback question's value before a new one is written. During the callback the cache holds it again, so
/// it stays when the driver refuses. Null forgets it.
void SaveOldControlValue(const CONTROL_RECORD* control);

/// Keeps the clear text that the next callback of this password question passes. Null forgets it.
void SaveCallbackString(const CONTROL_RECORD* control, std::u16string_view text = {});

/// Passes the question's value to its driver and writes back what the driver makes of it. An error other than
/// `EFI_NOT_FOUND` means that the driver refused.
EFI_STATUS CallQuestionCallback(const CONTROL_RECORD& control, CallbackAction action);

/// Asks a callback question's driver for its value in a default store, with the browser action that the store has.
/// An error means that the driver gives none, and the form's own default stands.
EFI_STATUS CallDefaultCallback(const CONTROL_RECORD& control, uint16_t defaultId);

/// Asks a password question's driver about a text, in CHANGING, as drivers that keep their passwords themselves expect:
/// without a text whether one is set (`EFI_ALREADY_STARTED` when it is), then whether the current one is right
/// (`EFI_SUCCESS`), then to take the new one. Nothing is written into the cache.
EFI_STATUS CallPasswordCallback(const CONTROL_RECORD& control, std::optional<std::u16string_view> text);

/// Tells the driver that an action question was pressed.
EFI_STATUS CallActionCallback(const CONTROL_RECORD& control);

/// Routes the configuration string of an action question, if it has one.
EFI_STATUS RouteActionConfig(const CONTROL_RECORD& control);

/// Sends CHANGED, with the record's address as the value.
EFI_STATUS CallSpecialControlCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID id, const SPECIAL_GUID_RECORD& record);

/// Calls every callback question of every page.
void CallFormCallbacks(CallbackAction action);

/// Tells the drivers of the callback questions whose values were stored.
void CallSubmittedCallbacks(const std::function<bool(const CONTROL_RECORD&)>& stored);

/// The form in front is now that of `page`: the callback questions of the form that was get FORM_CLOSE, then those of
/// this one FORM_OPEN and RETRIEVE. The same form again tells nobody; `kNoPage` only closes the one that is open.
void VisitForm(PageIndex page);

}  // namespace engine
