#include "frontend/post_services.h"

#include "frontend/dialogs/list_popup.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/progress_popup.h"
#include "platform/contracts/post_boxes.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace frontend {
namespace {

[[nodiscard]] EFI_STATUS ShowMessageBoxService(const char16_t* title, const char16_t* text, MessageBoxType type,
                                               uint8_t* answer) {
  const BoxButtons buttons = type == MessageBoxType::Ok || type == kOkLeftAligned ? BoxButtons::Ok
                             : type == MessageBoxType::YesNo                      ? BoxButtons::YesNo
                                                                                  : BoxButtons::OkCancel;
  const bool accepted = ShowMessageBoxText(ViewOf(title), ViewOf(text), buttons);
  if (answer) *answer = accepted ? kAnswerOk : kAnswerCancel;
  return EFI_SUCCESS;
}

std::optional<std::u16string_view> Given(const char16_t* text) {
  return text ? std::optional<std::u16string_view>(text) : std::nullopt;
}

[[nodiscard]] EFI_STATUS ShowProgressBoxService(uint8_t command, const char16_t* title, const char16_t* text,
                                                const char16_t*, size_t percent, void** box, POST_HOT_KEY* key) {
  if (command == ProgressCommand::Open) {
    OpenProgressPopup(ViewOf(title), ViewOf(text), percent);
  } else if (command == ProgressCommand::Update) {
    if (!box) return EFI_UNSUPPORTED;
    const auto pressed = UpdateProgressPopup(Given(title), Given(text), percent);
    if (pressed && key) *key = {pressed->Key.ScanCode, pressed->Key.UnicodeChar, pressed->KeyState.KeyShiftState};
  } else if (command == ProgressCommand::Close) {
    CloseProgressPopup();
  }
  return EFI_SUCCESS;
}

// The POST screen's bar has no place in setup.
[[nodiscard]] EFI_STATUS IgnoreBarStart(size_t, size_t, size_t, size_t, size_t) { return EFI_SUCCESS; }
[[nodiscard]] EFI_STATUS IgnoreBarStep() { return EFI_SUCCESS; }

}  // namespace

PostServiceLoan::PostServiceLoan() : manager_(Locate<POST_MANAGER_PROTOCOL>()) {
  spare_.ShowPostMessageBox = Exported<ShowMessageBoxService>;
  spare_.ShowPostPopupMenu = Exported<ShowListPopupMenu>;
  spare_.ShowPostProgressBox = Exported<ShowProgressBoxService>;
  spare_.InitPostProgressBar = Exported<IgnoreBarStart>;
  spare_.UpdatePostProgressBar = Exported<IgnoreBarStep>;
  Exchange();
}

PostServiceLoan::~PostServiceLoan() { Exchange(); }

void PostServiceLoan::Exchange() {
  if (!manager_) return;
  std::swap(manager_->ShowPostMessageBox, spare_.ShowPostMessageBox);
  std::swap(manager_->ShowPostPopupMenu, spare_.ShowPostPopupMenu);
  std::swap(manager_->ShowPostProgressBox, spare_.ShowPostProgressBox);
  std::swap(manager_->InitPostProgressBar, spare_.InitPostProgressBar);
  std::swap(manager_->UpdatePostProgressBar, spare_.UpdatePostProgressBar);
}

}  // namespace frontend
