#include "engine/forms/textui/msg_box.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/screen/graphics.h"
#include "platform/print.h"

namespace engine {
namespace {

constexpr int kMostColumns = 45;
constexpr int kPadding = 4;
constexpr int kButtonRows = 2;
constexpr int kLabelColumns = 10;
constexpr int kComplete = 100;

MessageBoxType KindOf(MessageBoxType type) {
  return MessageBoxType{static_cast<uint8_t>(static_cast<uint8_t>(type) & 0x0F)};
}
Alignment JustifyOf(MessageBoxType type) { return Alignment{static_cast<uint8_t>(static_cast<uint8_t>(type) >> 4)}; }

ColorPair ColorsOf(MsgBoxStyle style) {
  const auto on = [](uint8_t background, uint8_t foreground = EFI_WHITE) {
    return ColorPair{foreground, EFI_TEXT_ATTR(0, background)};
  };
  switch (style) {
    case MsgBoxStyle::Light: return on(EFI_LIGHTGRAY, EFI_BLUE);
    case MsgBoxStyle::Green: return on(EFI_GREEN);
    case MsgBoxStyle::Red:
    case MsgBoxStyle::Alert: return on(EFI_RED);
    case MsgBoxStyle::Grey:
    case MsgBoxStyle::Silver: return on(EFI_LIGHTGRAY);
    default: return on(EFI_BLUE);
  }
}

std::vector<std::u16string> StandardButtons(MessageBoxType kind) {
  const auto label = [](SetupString id) { return std::u16string(FittingPart(Text(id), kLabelColumns)); };
  switch (kind) {
    case MessageBoxType::NoButtons:
    case MessageBoxType::Progress: return {};
    case MessageBoxType::OkCancel: return {label(Str::Ok), label(Str::Cancel)};
    case MessageBoxType::YesNo: return {label(Str::Yes), label(Str::No)};
    default: return {label(Str::Ok)};
  }
}

}  // namespace

MsgBox::MsgBox(MsgBoxContent content)
    : Popup(std::move(content.title)),
      kind_(KindOf(content.type)),
      message_(content.text, JustifyOf(content.type)),
      footer_(std::move(content.footer)),
      buttons_(kind_ == MessageBoxType::OwnButtons ? std::move(content.buttons) : StandardButtons(kind_)) {
  colors_ = ColorsOf(content.style);
  message_.SetAttributes(colors_);

  int width = std::max(WidestLine(content.text), TextColumns(title_)) + kPadding;
  if (TextColumns(footer_) + kPadding > width) width = TextColumns(footer_) + 2 * kPadding;
  // A short message must not make the buttons run into each other.
  for (const std::u16string& label : buttons_)
    width = std::max(width, (TextColumns(label) + kPadding) * static_cast<int>(buttons_.size()));
  width = std::min(width, kMostColumns);
  SetDimensions(width,
                message_.LineCount(width - 2) + kPadding + (kind_ == MessageBoxType::NoButtons ? 0 : kButtonRows));

  if (gBoot.state == BootFlowState::GraphicalSetup) RememberScreen();
  if (gBoot.state == BootFlowState::Booting) {
    ClearGraphicsScreen();
    ClearTextScreen();
  }
}

void MsgBox::SetPercentage(size_t percentage) {
  percentage_ = static_cast<int>(std::min<size_t>(percentage, kComplete));
}

EFI_STATUS MsgBox::Draw() {
  // The message is drawn whether or not the frame was.
  (void)Popup::Draw();
  const int buttonRows = kind_ == MessageBoxType::NoButtons ? 0 : kButtonRows;
  message_.SetPosition(box_.column + 1, box_.row + 2);
  message_.SetDimensions(box_.width - 2, box_.height - 3 - buttonRows);
  // The buttons are drawn whether or not the message was, and take the answer.
  (void)message_.Draw();
  if (buttonRows != 0) DrawSeparator(box_, box_.LastRow() - buttonRows);
  if (kind_ == MessageBoxType::Progress) DrawPercentage();
  if (buttons_.empty()) DrawCaption(footer_, box_.LastRow());
  DrawButtons();
  FlushScreen();
  return EFI_SUCCESS;
}

int MsgBox::ButtonColumn(int button, int labelWidth) const {
  if (kind_ == MessageBoxType::OkCancel || kind_ == MessageBoxType::YesNo) return (button + 1) * (box_.width / 3) - 2;
  const int cell = box_.width / static_cast<int>(buttons_.size());
  return cell * button + (cell - labelWidth) / 2;
}

void MsgBox::DrawButtons() const {
  const int count = static_cast<int>(buttons_.size());
  for (int button = 0; button < count; ++button) {
    const auto label = FittingPart(buttons_[button], box_.width / count - 2);
    DrawText(box_.column + ButtonColumn(button, TextColumns(label)), box_.LastRow() - 1, label,
             button == selection_ ? kHighlight : colors_);
  }
}

void MsgBox::DrawPercentage() const {
  const int cells = ((box_.width - 2) * percentage_ + kComplete / 2) / kComplete;
  DrawRepeated(box_.column + 1, box_.LastRow() - 1, cells, kFullBlock, colors_.background | EFI_CYAN);
  DrawAlignedText(box_.column, box_.column + box_.width, box_.LastRow() - kButtonRows, Alignment::Center,
                  Format(u"%d%%", percentage_), colors_);
}

EFI_STATUS MsgBox::HandleAction(const Input& input) {
  if (!input.Key()) return EFI_UNSUPPORTED;
  switch (input.Code()) {
    case ActionCode::Left:
      if (selection_ > 0) --selection_;
      return Draw();
    case ActionCode::Right:
      if (selection_ + 1 < static_cast<int>(buttons_.size())) ++selection_;
      return Draw();
    case ActionCode::Select:
      if (kind_ != MessageBoxType::NoButtons) answer_ = selection_;
      return EFI_SUCCESS;
    case ActionCode::Escape: answer_ = kAnswerCancel; return EFI_SUCCESS;
    default: return EFI_SUCCESS;
  }
}

uint8_t MsgBox::RunModal() {
  Action action;
  // A box that cannot be drawn still takes its answer by key.
  (void)Draw();
  // An input that the box refuses changes nothing.
  while (answer_ == kNoAnswer) (void)HandleAction(Input::NextKey(action));
  return answer_;
}

uint8_t ShowMsgBox(const GUI_MSGBOX_REQUEST& request, MessageBoxType type) {
  return MsgBox({Text(kOwnStrings, request.title),
                 Text(reinterpret_cast<EFI_HII_HANDLE>(request.strings), request.text), type})
      .RunModal();
}

}  // namespace engine
