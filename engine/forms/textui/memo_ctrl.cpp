#include "engine/forms/textui/memo_ctrl.h"

namespace engine {

MemoCtrl::MemoCtrl(std::u16string text, Alignment justify) : text_(std::move(text)), justify_(justify) {
  colors_ = {EFI_BLACK, Palette().remark.background};
}

void MemoCtrl::SetText(std::u16string text) {
  if (text != text_) firstLine_ = 0;
  text_ = std::move(text);
}

EFI_STATUS MemoCtrl::Draw() {
  const auto lines = WrapText(text_, box_.width);
  const int count = static_cast<int>(lines.size());
  firstLine_ = std::clamp(firstLine_, 0, std::max(count - box_.height, 0));
  for (int i = 0; i < box_.height; ++i) {
    DrawRepeated(box_.column, box_.row + i, box_.width, u' ', colors_);
    if (firstLine_ + i >= count) continue;
    DrawAlignedText(box_.column, box_.column + box_.width, box_.row + i, justify_, lines[firstLine_ + i], colors_);
  }
  MarkAreaDirty(box_);
  return EFI_SUCCESS;
}

EFI_STATUS MemoCtrl::HandleAction(const Input& input) {
  const ActionCode code = input.KeyCode();
  if (scrollable_ && (code == ActionCode::HelpUp || code == ActionCode::HelpDown)) {
    firstLine_ += code == ActionCode::HelpUp ? -1 : 1;
    // A text that cannot be drawn keeps its earlier picture.
    (void)Draw();
    FlushScreen();
  }
  return EFI_UNSUPPORTED;
}

}  // namespace engine
