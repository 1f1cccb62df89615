/*
 * Builds small text boxes from fixed button rows and shows them in one of two ways.
 * ShowMessageBoxText waits in RunPopup until a button, a dismissal or the timer ends the box, and
 * turns the outcome into a bool. ShowConfirmationBox only shows its page, and each button then
 * carries the function to run.
 */
#include "frontend/dialogs/message_box.h"

#include "engine/core/strings.h"
#include "frontend/dialogs/dialog.h"
#include "ui/motion/timer.h"

namespace frontend {
namespace {

constexpr uint32_t kTicksPerSecond = 1000 / ui::CTimerService::kTickMilliseconds;

void Accept() { AnswerPopup(true); }
void Decline() { AnswerPopup(false); }

constexpr auto kText = Label(DialogKey::Text);
constexpr PAGE_WIDGET_RECORD kOkBox[] = {kText, kOkButton.OnActivate(Accept)};
constexpr PAGE_WIDGET_RECORD kOkCancelBox[] = {kText, kOkButton.OnActivate(Accept), kCancelButton.OnActivate(Decline)};
constexpr PAGE_WIDGET_RECORD kYesNoBox[] = {
    kText,
    Button(DialogKey::Ok, Str::Yes).OnActivate(Accept),
    Button(DialogKey::Cancel, Str::No).OnActivate(Decline),
};

using ButtonFunction = void (*)();

// The page is left first, so a function that opens a box of its own does so after this one is
// gone. With a null function the button only closes the box.
void CloseAndRun(ITEM_NODE& button) {
  ReturnToPreviousPage();
  if (const auto function = reinterpret_cast<ButtonFunction>(button.Parameter<uintptr_t>())) function();
}

}  // namespace

bool ShowMessageBoxText(std::u16string_view title, std::u16string_view text, BoxButtons buttons, uint8_t closesAfter) {
  const bool yesNo = buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoSafe;
  const ItemRef box = buttons == BoxButtons::Ok ? BuildTextBox(title, text, kOkBox, kLoneButtonStyle)
                                                : BuildTextBox(title, text, yesNo ? kYesNoBox : kOkCancelBox);
  ITEM_NODE* focus = buttons == BoxButtons::YesNoSafe ? &ItemAt(*box, DialogKey::Cancel) : nullptr;
  ui::CTimer closing;
  if (closesAfter != 0) {
    // The locals captured by reference stay alive because RunPopup returns only once the box is
    // closed. Closing gives no answer, so the result falls back to false.
    closing.Start(closesAfter * kTicksPerSecond, [&] {
      closing.Stop();
      ClosePage(*box);
    });
  }
  return RunPopup(*box, focus).value_or(false);
}

bool ShowMessageBox(SetupString title, SetupString text, BoxButtons buttons) {
  return ShowMessageBoxText(engine::Text(title), engine::Text(text), buttons);
}

void ShowConfirmationBox(SetupString title, SetupString text, ButtonFunction onOk, ButtonFunction onCancel) {
  const PAGE_WIDGET_RECORD rows[] = {
      kText,
      kOkButton.OnActivate(CloseAndRun).For(reinterpret_cast<uintptr_t>(onOk)),
      kCancelButton.OnActivate(CloseAndRun).For(reinterpret_cast<uintptr_t>(onCancel)),
  };
  ShowItemPage(*BuildTextBox(engine::Text(title), engine::Text(text), rows));
}

}  // namespace frontend
