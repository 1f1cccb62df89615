#include "engine/forms/callbacks.h"

#include "engine/core/front_end.h"
#include "engine/core/passwords.h"
#include "engine/core/settings/save.h"
#include "engine/core/strings.h"
#include "engine/forms/conditions.h"
#include "engine/forms/config_strings.h"
#include "engine/forms/control_values.h"
#include "engine/forms/driver_call.h"
#include "engine/forms/driver_input.h"
#include "engine/forms/dynamic_forms.h"
#include "engine/forms/ifr_fields.h"
#include "engine/forms/publishers.h"
#include "platform/algorithm.h"
#include "platform/text.h"

namespace engine {
namespace {

/// Names a question, whichever copy of its record is at hand.
struct QuestionName {
  EFI_HII_HANDLE handle = nullptr;
  EFI_QUESTION_ID id = 0;
  VariableIndex variable = Var::None;

  static QuestionName Of(const CONTROL_RECORD& control) {
    return {control.handle, control.questionId, control.variable};
  }
  bool operator==(const QuestionName&) const = default;
};

/// Bytes that may be a password.
struct WipedBytes : std::vector<uint8_t> {
  using vector::vector;
  WipedBytes(WipedBytes&&) = default;
  ~WipedBytes() { Wipe(*this); }
};

/// A question's bytes as the cache holds them, before a new value is written.
std::optional<WipedBytes> SaveOldControlValue(const CONTROL_RECORD& control) {
  WipedBytes value(GetControlValueWidth(control));
  if (EFI_ERROR(ReadControlValue(control, value))) return std::nullopt;
  return value;
}

/// A new password as its callback passes it: exactly the question's width.
WipedBytes SaveCallbackString(const CONTROL_RECORD& control, std::u16string_view text) {
  WipedBytes value(GetControlValueWidth(control));
  CopyBytes(value, BytesIn(text));
  return value;
}

EFI_BROWSER_ACTION BrowserActionOf(CallbackAction action) {
  switch (action) {
    case CallbackAction::Retrieve: return EFI_BROWSER_ACTION_RETRIEVE;
    case CallbackAction::FormOpen: return EFI_BROWSER_ACTION_FORM_OPEN;
    case CallbackAction::FormClose: return EFI_BROWSER_ACTION_FORM_CLOSE;
    case CallbackAction::Submitted: return EFI_BROWSER_ACTION_SUBMITTED;
  }
}

/// Each class of default stores has its range of actions, which holds the first 4096 stores of the class.
std::optional<EFI_BROWSER_ACTION> DefaultActionOf(uint16_t defaultId) {
  constexpr unsigned kStoresInClassBits = 14;
  constexpr uint16_t kStoresInClass = 1u << kStoresInClassBits;
  constexpr EFI_BROWSER_ACTION kActionsInClass = 0x1000;
  const unsigned storeClass = defaultId >> kStoresInClassBits, store = defaultId % kStoresInClass;
  if (store >= kActionsInClass) return std::nullopt;
  return EFI_BROWSER_ACTION_DEFAULT_STANDARD + storeClass * kActionsInClass + store;
}

struct Answer {
  EFI_STATUS status = EFI_UNSUPPORTED;
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;

  bool Discards() const {
    return request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD ||
           request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
  }
};

/// The one place that calls a driver's `Callback`.
Answer InvokeDriverCallback(const QuestionName& question, EFI_BROWSER_ACTION action, EFI_IFR_TYPE type,
                            EFI_IFR_TYPE_VALUE* value) {
  EFI_HII_CONFIG_ACCESS_PROTOCOL* driver = ConfigAccessOf(question.handle);
  if (!driver) return {};
  const DriverCall call(question.handle, question.variable);
  const DriverConsoleInput keys;
  Answer answer;
  answer.status = driver->Callback(driver, action, question.id, type, value, &answer.request);
  if (!EFI_ERROR(answer.status)) return answer;
  // A driver answers so for every action that it does not handle, which is no objection to a change.
  return {action == EFI_BROWSER_ACTION_CHANGING && answer.status == EFI_UNSUPPORTED ? EFI_SUCCESS : answer.status};
}

/// The form that the user has in front, as its drivers were told.
struct OpenForm {
  EFI_HII_HANDLE handle = nullptr;
  EFI_FORM_ID formId = 0;
  /// Its driver asked for its controller to be connected again once the form is left.
  bool reconnect = false;
};

OpenForm gOpenForm;

/// The form is closing, so its driver is started again on its controller. It publishes its forms anew.
void ReconnectController(EFI_HII_HANDLE handle) {
  const EFI_HANDLE controller = DriverOf(handle);
  if (!controller) return;
  gBS->DisconnectController(controller, nullptr, nullptr);
  gBS->ConnectController(controller, nullptr, nullptr, true);
}

/// The drivers that take a change of some questions in only when they are started again: once the change is saved,
/// and the user has left the driver's formset.
struct Reconnects {
  std::vector<QuestionName> unsaved;
  std::vector<EFI_HII_HANDLE> due;

  /// Whether a driver whose formset is being left is due, which it is then no more.
  bool TakeDue(EFI_HII_HANDLE handle) { return std::erase(due, handle) != 0; }
};

Reconnects gReconnects;

/// May end in any action of the user interface, so no control may be used afterwards. `control` is the question whose
/// callback answered, if there is one.
[[nodiscard]] EFI_STATUS CarryOut(const Answer& answer, const CONTROL_RECORD* control = nullptr) {
  RETURN_IF_ERROR(answer.status);
  // A change that the model cannot take yet is taken at the next refresh.
  (void)ApplyPendingModelChanges();
  switch (answer.request) {
    case EFI_BROWSER_ACTION_REQUEST_NONE: return EFI_SUCCESS;
    case EFI_BROWSER_ACTION_REQUEST_QUESTION_APPLY: return control ? SubmitControlValue(*control) : EFI_SUCCESS;
    case EFI_BROWSER_ACTION_REQUEST_RECONNECT: gOpenForm.reconnect = true; return EFI_SUCCESS;
    default: return gFrontEnd ? gFrontEnd->HandleActionRequest(answer.request) : EFI_SUCCESS;
  }
}

EFI_IFR_TYPE ValueTypeOf(const CONTROL_RECORD& control) {
  const Opcode question = control.question;
  if (control.flags.bitField && question.Is(EFI_IFR_ONE_OF_OP, EFI_IFR_NUMERIC_OP)) return EFI_IFR_TYPE_NUM_SIZE_32;
  switch (question.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return static_cast<EFI_IFR_TYPE>(question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
    case EFI_IFR_CHECKBOX_OP: return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_DATE_OP: return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP: return EFI_IFR_TYPE_TIME;
    case EFI_IFR_STRING_OP:
    case EFI_IFR_PASSWORD_OP: return EFI_IFR_TYPE_STRING;
    case EFI_IFR_ORDERED_LIST_OP: return EFI_IFR_TYPE_BUFFER;
    case EFI_IFR_ACTION_OP: return EFI_IFR_TYPE_ACTION;
    case EFI_IFR_REF_OP: return EFI_IFR_TYPE_REF;
    default: return EFI_IFR_TYPE_OTHER;
  }
}

/// A question's value in the form that its driver takes. A text travels as an HII string, which is emptied afterwards.
class CallbackValue {
 public:
  explicit CallbackValue(const CONTROL_RECORD& control)
      : handle_(control.handle),
        type_(ValueTypeOf(control)),
        stored_(GetControlValueWidth(control)),
        passed_(std::max(stored_.size(), sizeof(EFI_IFR_TYPE_VALUE))) {}
  CallbackValue(const CallbackValue&) = delete;
  ~CallbackValue() {
    ClearStringAllLanguages(handle_, lentString_);
    if (lentString_ != 0) --stringsLent_;
  }

  [[nodiscard]] EFI_STATUS Load(const CONTROL_RECORD& control, const std::optional<WipedBytes>& newPassword) {
    isNewPassword_ = newPassword && control.Is(ControlType::Password);
    if (isNewPassword_) {
      CopyBytes(stored_, *newPassword);
    } else if (!stored_.empty()) {
      RETURN_IF_ERROR(ReadControlValue(control, stored_));
    }
    if (type_ == EFI_IFR_TYPE_STRING) {
      std::u16string text = TextIn(stored_);
      Get()->string = lentString_ = ScratchString(handle_, ScratchSlot::FirstCallback + stringsLent_++, text);
      WipeText(text);
    } else if (control.Is(ControlType::Action)) {
      Get()->string = control.question.As<EFI_IFR_ACTION>().QuestionConfig;
    } else {
      CopyBytes(passed_, stored_);
    }
    return EFI_SUCCESS;
  }

  [[nodiscard]] EFI_STATUS WriteBack(const CONTROL_RECORD& control) {
    if (stored_.empty()) return EFI_SUCCESS;
    if (type_ != EFI_IFR_TYPE_STRING) return WriteControlValue(control, Bytes(passed_).first(stored_.size()));
    auto text = GetHiiString(handle_, Get()->string);
    if (!text) return EFI_SUCCESS;
    const EFI_STATUS status = WriteBackText(control, *text);
    WipeText(*text);
    return status;
  }

  EFI_IFR_TYPE Type() const { return type_; }
  EFI_IFR_TYPE_VALUE* Get() { return reinterpret_cast<EFI_IFR_TYPE_VALUE*>(passed_.data()); }

 private:
  static void WipeText(std::u16string& text) { Wipe(MutableBytesAt(text.data(), text.size() * sizeof(char16_t))); }

  [[nodiscard]] EFI_STATUS WriteBackText(const CONTROL_RECORD& control, std::u16string_view text) const {
    if (!control.Is(ControlType::Password) || !IsEncodedPasswordControl(control))
      return WriteControlText(control, text);
    // Otherwise it is the stored form already.
    if (!isNewPassword_ && text == TextIn(stored_)) return EFI_SUCCESS;
    return WriteControlValue(control, HashPassword(text, stored_.size()).FieldBytes());
  }

  static inline uint32_t stringsLent_ = 0;  ///< By calls that are still running.

  EFI_HII_HANDLE handle_;
  EFI_IFR_TYPE type_;
  WipedBytes stored_;
  WipedBytes passed_;
  EFI_STRING_ID lentString_ = 0;
  bool isNewPassword_ = false;
};

/// `oldValue` is what the cache held before a change, which it holds again while the driver is asked.
[[nodiscard]] EFI_STATUS CallWithValue(const CONTROL_RECORD& control, EFI_BROWSER_ACTION action,
                                       const std::optional<WipedBytes>& oldValue = std::nullopt,
                                       const std::optional<WipedBytes>& newPassword = std::nullopt) {
  if (control.handle == kOwnStrings || !control.question.IsQuestion()) return EFI_SUCCESS;
  if (!ConfigAccessOf(control.handle)) return EFI_UNSUPPORTED;  // Nobody is there to refuse, so the new value stays.
  const QuestionName question = QuestionName::Of(control);
  if (action == EFI_BROWSER_ACTION_FORM_OPEN) {
    EFI_IFR_TYPE_VALUE none{};
    return CarryOut(InvokeDriverCallback(question, EFI_BROWSER_ACTION_FORM_OPEN, EFI_IFR_TYPE_UNDEFINED, &none),
                    &control);
  }

  CallbackValue value(control);
  RETURN_IF_ERROR(value.Load(control, newPassword));
  if (oldValue) RETURN_IF_ERROR(WriteControlValue(control, *oldValue));
  const Answer answer = InvokeDriverCallback(question, action, value.Type(), value.Get());
  // A driver that has no default for a store leaves the form's own to the browser.
  const bool isDefault = action >= EFI_BROWSER_ACTION_DEFAULT_STANDARD;
  const bool accepted = !EFI_ERROR(answer.status) || (answer.status == EFI_NOT_FOUND && !isDefault);
  // What was stored, or is going, is only told.
  const bool takesValueBack = action != EFI_BROWSER_ACTION_SUBMITTED && action != EFI_BROWSER_ACTION_FORM_CLOSE;
  if (accepted && !answer.Discards() && takesValueBack) RETURN_IF_ERROR(value.WriteBack(control));

  const bool announcesChange = action == EFI_BROWSER_ACTION_CHANGING && !control.Is(ControlType::Ref);
  RETURN_IF_ERROR(CarryOut(answer, &control));
  if (!announcesChange) return EFI_SUCCESS;
  const Answer changed = InvokeDriverCallback(question, EFI_BROWSER_ACTION_CHANGED, value.Type(), value.Get());
  // A driver that fails CHANGED has not taken the change.
  if (EFI_ERROR(changed.status) && changed.status != EFI_UNSUPPORTED && changed.status != EFI_NOT_FOUND) {
    // The refusal is what is told; a value that cannot be put back is no worse off.
    if (oldValue) (void)WriteControlValue(control, *oldValue);
    return changed.status;
  }
  // The change stands; what the driver asks for after it is its own affair.
  (void)CarryOut(changed, &control);
  return EFI_SUCCESS;
}

}  // namespace

namespace {

ChangeResult TryChange(const CONTROL_RECORD& control, const QuestionChange& change) {
  const bool keepsOldValue = change.write && (control.flags.callback || change.checkedAtOnce);
  const std::optional<WipedBytes> oldValue = keepsOldValue ? SaveOldControlValue(control) : std::nullopt;
  if (change.write) {
    if (const EFI_STATUS written = change.write(); EFI_ERROR(written)) return {.stands = false, .status = written};
    if (change.checkedAtOnce && CheckChangedQuestion(control)) {
      // The check is what is told; a value that cannot be put back is no worse off.
      if (oldValue) (void)WriteControlValue(control, *oldValue);
      return {.stands = false, .status = EFI_ABORTED};
    }
  }
  if (!control.flags.callback) return {.stands = true};
  const std::optional<WipedBytes> newPassword =
      change.clearText ? std::optional(SaveCallbackString(control, *change.clearText)) : std::nullopt;
  const EFI_STATUS status = CallWithValue(control, EFI_BROWSER_ACTION_CHANGING, oldValue, newPassword);
  return {.stands = !EFI_ERROR(status) || status == EFI_NOT_FOUND || status == EFI_UNSUPPORTED, .status = status};
}

/// A link is only followed, and a reading only read again, so neither is a change that the platform must take in.
bool ChangesWhatThePlatformUses(const CONTROL_RECORD& control, const QuestionChange& change) {
  return change.write || control.Is(ControlType::Action);
}

}  // namespace

ChangeResult ChangeQuestion(const CONTROL_RECORD& control, const QuestionChange& change) {
  const ChangeResult result = TryChange(control, change);
  if (!result.stands || !ChangesWhatThePlatformUses(control, change)) return result;
  if (control.flags.resetRequired) gSave.resetPending = true;
  if (control.flags.reconnectRequired) AppendOnce(gReconnects.unsaved, QuestionName::Of(control));
  return result;
}

EFI_STATUS CallQuestionCallback(const CONTROL_RECORD& control, CallbackAction action) {
  return CallWithValue(control, BrowserActionOf(action));
}

EFI_STATUS CallDefaultCallback(const CONTROL_RECORD& control, uint16_t defaultId) {
  const auto action = DefaultActionOf(defaultId);
  return action ? CallWithValue(control, *action) : EFI_UNSUPPORTED;
}

EFI_STATUS CallPasswordCallback(const CONTROL_RECORD& control, std::optional<std::u16string_view> text) {
  if (!ConfigAccessOf(control.handle)) return EFI_UNSUPPORTED;
  CallbackValue value(control);
  if (text) RETURN_IF_ERROR(value.Load(control, SaveCallbackString(control, *text)));
  return CarryOut(
      InvokeDriverCallback(QuestionName::Of(control), EFI_BROWSER_ACTION_CHANGING, EFI_IFR_TYPE_STRING, value.Get()));
}

EFI_STATUS CallActionCallback(const CONTROL_RECORD& control) {
  EFI_IFR_TYPE_VALUE value{};
  value.string = control.question.As<EFI_IFR_ACTION>().QuestionConfig;
  return CarryOut(
      InvokeDriverCallback(QuestionName::Of(control), EFI_BROWSER_ACTION_CHANGING, EFI_IFR_TYPE_ACTION, &value));
}

EFI_STATUS RouteActionConfig(const CONTROL_RECORD& control) {
  if (!control.question.Is(EFI_IFR_ACTION_OP)) return EFI_UNSUPPORTED;
  const auto configuration =
      GetHiiString(control.handle, control.question.As<EFI_IFR_ACTION>().QuestionConfig).value_or(u"");
  return configuration.empty() ? EFI_SUCCESS : RouteConfigString(configuration, control.handle, control.variable);
}

EFI_STATUS CallSpecialControlCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID id, const SPECIAL_GUID_RECORD& record) {
  if (!ConfigAccessOf(handle)) return EFI_UNSUPPORTED;
  EFI_IFR_TYPE_VALUE value{};
  value.u64 = reinterpret_cast<uintptr_t>(&record);
  InvokeDriverCallback({handle, id}, EFI_BROWSER_ACTION_CHANGED, EFI_IFR_TYPE_NUM_SIZE_64, &value);
  return ApplyPendingModelChanges();
}

void CallFormCallbacks(CallbackAction action) {
  const DriverCall holdsOffModelChanges;
  for (const PAGE_RECORD& page : Model().pages) {
    for (const CONTROL_RECORD* control : page.controls) {
      if (!control->handle || !control->flags.callback) continue;
      // Each driver answers for itself; one that fails does not stop the others hearing.
      (void)CallQuestionCallback(*control, action);
    }
  }
}

void CallSubmittedCallbacks(const std::function<bool(const CONTROL_RECORD&)>& stored) {
  const DriverCall holdsOffModelChanges;
  for (const PAGE_RECORD& page : Model().pages) {
    for (const CONTROL_RECORD* control : page.controls) {
      if (!control->handle || control->variable == Var::None || !stored(*control)) continue;
      if (control->flags.reconnectRequired && std::erase(gReconnects.unsaved, QuestionName::Of(*control)) != 0)
        AppendOnce(gReconnects.due, control->handle);
      // The values are stored already; a driver that fails to hear of it answers for itself.
      if (control->flags.callback) (void)CallQuestionCallback(*control, CallbackAction::Submitted);
    }
  }
  // A formset that is not in front has been left already.
  for (const EFI_HII_HANDLE handle : std::vector(gReconnects.due)) {
    if (handle != gOpenForm.handle && gReconnects.TakeDue(handle)) ReconnectController(handle);
  }
}

namespace {

PAGE_RECORD* FindForm(EFI_HII_HANDLE handle, EFI_FORM_ID formId) {
  return handle ? FindIf(Model().pages, [&](const PAGE_RECORD& p) { return p.handle == handle && p.formId == formId; })
                : nullptr;
}

void CallFormQuestions(const PAGE_RECORD& page, CallbackAction action) {
  // By index, and with the form looked up again, as a driver may publish its forms anew from any callback.
  const EFI_HII_HANDLE handle = page.handle;
  const EFI_FORM_ID formId = page.formId;
  for (size_t i = 0; const PAGE_RECORD* form = FindForm(handle, formId); ++i) {
    if (i >= form->controls.size()) break;
    const CONTROL_RECORD& control = *form->controls[i];
    if (!control.handle || !control.flags.callback) continue;
    // Each driver answers for itself; one that fails does not stop the others hearing.
    (void)CallQuestionCallback(control, action);
  }
}

/// A form that a callback shows while the drivers of another are being told waits for them.
struct Visit {
  bool running = false;
  std::optional<PageIndex> next;
};

Visit gVisit;

/// `next` is the driver of the form that comes to the front, if one does.
void Leave(const OpenForm& left, EFI_HII_HANDLE next) {
  if (const PAGE_RECORD* page = FindForm(left.handle, left.formId)) CallFormQuestions(*page, CallbackAction::FormClose);
  const bool leavesFormSet = next != left.handle && gReconnects.TakeDue(left.handle);
  if (left.reconnect || leavesFormSet) ReconnectController(left.handle);
}

void Open(const PAGE_RECORD& page) {
  // A driver may have stored something since its form was last shown, from a callback too. A storage that cannot be
  // read keeps the values that the cache has.
  (void)RereadFormSetValues(page.handle);
  CallFormQuestions(page, CallbackAction::FormOpen);
  CallFormQuestions(page, CallbackAction::Retrieve);
}

}  // namespace

void VisitForm(PageIndex index) {
  if (gVisit.running) {
    gVisit.next = index;
    return;
  }
  const ScopedValue running(gVisit.running, true);
  for (std::optional<PageIndex> next = index; next; next = std::exchange(gVisit.next, std::nullopt)) {
    const PAGE_RECORD* page = GetPageRecord(*next);
    const OpenForm shown = page && page->handle ? OpenForm{page->handle, page->formId} : OpenForm{};
    if (shown.handle == gOpenForm.handle && shown.formId == gOpenForm.formId) continue;
    const DriverCall holdsOffModelChanges;
    Leave(std::exchange(gOpenForm, shown), shown.handle);
    if (page && page->handle) Open(*page);
  }
}

}  // namespace engine
