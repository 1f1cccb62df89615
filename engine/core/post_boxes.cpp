#include "engine/core/post_boxes.h"

#include "engine/core/screen/text_screen.h"
#include "engine/forms/textui/msg_box.h"
#include "platform/algorithm.h"
#include "platform/text.h"

namespace engine {
namespace {

constexpr size_t kMostButtons = 4;

MsgBoxContent ContentOf(const char16_t* title, const char16_t* text, MessageBoxType type,
                        const char16_t* footer = nullptr) {
  return {std::u16string(ViewOf(title)), std::u16string(ViewOf(text)), type, std::u16string(ViewOf(footer))};
}

void ReportKey(const KEY_RECORD& pressed, POST_HOT_KEY* key) {
  if (key) *key = {pressed.Key.ScanCode, pressed.Key.UnicodeChar, pressed.KeyState.KeyShiftState};
}

/// An information box that ends itself, from its timer's notify. Other drawing may have come since, which stays, and a
/// flush may be under way: it only gives back the cells that still show it, and leaves them to the next flush.
struct TimedBox {
  explicit TimedBox(MsgBoxContent content) : box(std::move(content)) { box.LeaveScreenAsItIs(); }

  void End() const {
    if (under && drawn) RestoreUnchangedCells(*under, *drawn);
  }

  MsgBox box;
  PoolPtr<TEXT_SCREEN> under, drawn;
  Event timer;
};

std::unique_ptr<MsgBox> untimedBox;
std::vector<std::unique_ptr<TimedBox>> timedBoxes;
std::vector<std::unique_ptr<MsgBox>> progressBoxes;

template <typename T>
void Destroy(std::vector<std::unique_ptr<T>>& owners, const T* object) {
  std::erase_if(owners, [object](const auto& owner) { return owner.get() == object; });
}

MsgBox* FindProgressBox(void* const* handle) {
  const auto* owner = FindIf(progressBoxes, [handle](const auto& box) { return handle && box.get() == *handle; });
  return owner ? owner->get() : nullptr;
}

}  // namespace

EFI_STATUS DisplayMessageBox(const char16_t* title, const char16_t* text, MessageBoxType type, uint8_t* selection) {
  const uint8_t answer = MsgBox(ContentOf(title, text, type)).RunModal();
  if (selection) *selection = answer;
  return EFI_SUCCESS;
}

EFI_STATUS DisplayMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* footer, uint32_t style,
                               MessageBoxType type, const EFI_STRING_ID* buttons, size_t buttonCount,
                               const POST_HOT_KEY* hotKeys, size_t hotKeyCount, uint8_t* selection, POST_HOT_KEY* key) {
  if (!gST->ConOut) return EFI_NOT_READY;
  const bool needsButtons = type == MessageBoxType::OwnButtons || buttonCount != 0;
  if (!title || !text || (needsButtons && !buttons) || (hotKeyCount != 0 && !hotKeys)) return EFI_INVALID_PARAMETER;
  if (type == MessageBoxType::OwnButtons && buttonCount > kMostButtons) return EFI_UNSUPPORTED;

  MsgBoxContent content = ContentOf(title, text, type, footer);
  content.style = MsgBoxStyle{style & ~kMsgBoxClearsScreen};
  for (const EFI_STRING_ID id : std::span(buttons, std::min(buttonCount, kMostButtons))) {
    const auto label = GetHiiString(kOwnStrings, id);
    if (!label) break;
    content.buttons.push_back(*label);
  }
  MsgBox box(std::move(content));
  if (style & kMsgBoxClearsScreen) ClearTextScreen();

  Action action;
  // A box that cannot be drawn still takes its answer by key.
  for ((void)box.Draw(); box.Answer() == kNoAnswer;) {
    const Input input = Input::NextKey(action);
    const bool isHotKey = FindIf(std::span(hotKeys, hotKeyCount), [&](const POST_HOT_KEY& hotKey) {
      return KeyChord{hotKey.ScanCode, hotKey.Character, hotKey.ShiftState}.Matches(*input.Key());
    });
    // An input that the box refuses changes nothing.
    if (!isHotKey) (void)box.HandleAction(input);
    if (isHotKey || (hotKeyCount == 0 && type == MessageBoxType::NoButtons)) {
      ReportKey(*input.Key(), key);
      break;
    }
  }
  if (selection && box.Answer() != kNoAnswer) *selection = box.Answer();
  return EFI_SUCCESS;
}

EFI_STATUS DisplayProgressBox(uint8_t command, const char16_t* title, const char16_t* text, const char16_t* footer,
                              size_t percentage, void** box, POST_HOT_KEY* key) {
  MsgBox* const open = command == ProgressCommand::Open ? nullptr : FindProgressBox(box);
  switch (command) {
    case ProgressCommand::Open:
      if (!box) return EFI_INVALID_PARAMETER;
      progressBoxes.push_back(std::make_unique<MsgBox>(ContentOf(title, text, MessageBoxType::Progress, footer)));
      *box = progressBoxes.back().get();
      return progressBoxes.back()->Draw();
    case ProgressCommand::Update:
      if (!open) return EFI_UNSUPPORTED;
      open->SetPercentage(percentage);
      if (text) open->SetMessage(text);
      // A box that cannot be drawn still takes its answer by key.
      (void)open->Draw();
      if (KEY_RECORD pressed{}; !EFI_ERROR(ReadKeyWithTimeout(pressed))) ReportKey(pressed, key);
      return EFI_SUCCESS;
    case ProgressCommand::Close:
      if (!open) return EFI_UNSUPPORTED;
      Destroy(progressBoxes, open);
      return EFI_SUCCESS;
  }
  return EFI_SUCCESS;
}

EFI_STATUS DisplayInfoBox(const char16_t* title, const char16_t* text, size_t seconds, EFI_EVENT* timer) {
  untimedBox.reset();
  if (seconds == 0) {
    untimedBox = std::make_unique<MsgBox>(ContentOf(title, text, MessageBoxType::NoButtons));
    return untimedBox->Draw();
  }
  const TplGuard keepTimersOut(TPL_CALLBACK);
  auto timed = std::make_unique<TimedBox>(ContentOf(title, text, MessageBoxType::NoButtons));
  timed->timer = Event::After(Seconds(seconds), [self = timed.get()] {
    self->End();
    Destroy(timedBoxes, self);
  });
  if (!timed->timer) return EFI_OUT_OF_RESOURCES;
  if (timer) *timer = timed->timer.Get();
  TimedBox& shown = *timedBoxes.emplace_back(std::move(timed));
  shown.under = SaveTextScreen();
  const EFI_STATUS status = shown.box.Draw();
  shown.drawn = SaveTextScreen();
  return status;
}

}  // namespace engine
