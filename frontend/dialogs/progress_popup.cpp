#include "frontend/dialogs/progress_popup.h"

#include "frontend/dialogs/dialog.h"
#include "frontend/session.h"
#include "platform/print.h"
#include "ui/application.h"

namespace frontend {
namespace {

enum class Key { Line, Bar };

ProgressCancel gCancel = ProgressCancel::ByEscape;

bool HasCancelButton() { return gCancel == ProgressCancel::ByButtonToo; }
void OnEscape();

constexpr PAGE_WIDGET_RECORD kProgressPopup[] = {
    Label(DialogKey::Text),
    Label(Key::Line),
    Widget(WidgetType::LevelBar, Key::Bar, ValueKind::Int64),
    Button(DialogKey::Cancel, Str::Cancel).OnActivate(OnEscape).OnlyIf(HasCancelButton),
};

constexpr auto kProgressStyles =
    Styles(Style(Key::Line, At(kDialogLeft, 452), Width(kDialogWidth), style::kBodyText),
           Style(Key::Bar, Box(kDialogLeft, 480, kDialogWidth, 12), style::kLevelBar),
           Style(DialogKey::Cancel, Set(Prop::X, (theme::kScreenWidth - theme::kButtonWidth) / 2)));

/// The work is not done until the caller closes the popup, so the number stops short, and dots show that it goes on.
constexpr size_t kHighestPercent = 99;
constexpr size_t kMostDots = 3;

ui::Weak<ITEM_NODE> gPopup;
size_t gDots = 0;
/// The key of the turn that the caller's update gave.
std::optional<EFI_KEY_DATA> gPressed;

/// Work in progress is seen a single turn at a time. Under the main loop the popup is one that its caller left open,
/// and must not keep the user from saving.
void OnEscape() {
  if (!ui::ModalSingleTurn) return CloseProgressPopup();
  gPressed = EFI_KEY_DATA{.Key = {.ScanCode = SCAN_ESC}};
}

void OnKeyPressed() {
  if (ui::ModalSingleTurn) gPressed = LastKey();
}

std::optional<EFI_KEY_DATA> Paint(std::optional<std::u16string_view> title, std::optional<std::u16string_view> message,
                                  size_t percent, std::u16string line, std::optional<ProgressCancel> cancel = {}) {
  ItemRef popup(gPopup);
  if (!popup) {
    gCancel = cancel.value_or(ProgressCancel::ByEscape);
    popup = BuildDialog(DialogSize::Standard, title.value_or(u""), kProgressPopup, kProgressStyles);
    popup->record = popup->record.OnDismiss(OnEscape).OnKey(OnKeyPressed);
    gPopup = popup.get();
    ShowPointer(HasCancelButton());
  }
  if (title) SetItemValue(ItemAt(*popup, DialogKey::Title), std::u16string(*title));
  if (message) SetDialogText(*popup, *message);
  SetItemValue(ItemAt(*popup, Key::Line), std::move(line));
  SetItemValue(ItemAt(*popup, Key::Bar), uint64_t{percent});
  if (ShownPage() != popup.get()) ShowItemPage(*popup);
  gPressed.reset();
  RunOneTurn();
  return std::exchange(gPressed, std::nullopt);
}

}  // namespace

void OpenProgressPopup(std::u16string_view title, std::u16string_view message, size_t percent, ProgressCancel cancel) {
  Paint(title, message, percent, {}, cancel);
}

std::optional<EFI_KEY_DATA> UpdateProgressPopup(std::optional<std::u16string_view> title,
                                                std::optional<std::u16string_view> message, size_t percent) {
  std::u16string line = Format(u"Progress: %d%%", std::min(percent, kHighestPercent));
  if (percent > kHighestPercent) line.append(gDots++ % (kMostDots + 1), u'.');
  return Paint(title, message, percent, std::move(line));
}

void CloseProgressPopup() {
  ShowPointer(true);
  if (gPopup) ClosePage(*gPopup);
}

}  // namespace frontend
