#include "engine/forms/textui/popup.h"

namespace engine {
namespace {

constexpr int kShadowRows = 1;

}  // namespace

Popup::Popup(std::u16string title) : title_(std::move(title)) { colors_ = Palette().popup; }

int Popup::BandAbove() const { return banded_ && !title_.empty() ? 2 : 0; }
int Popup::BandBelow() const { return banded_ && !notes_.empty() ? static_cast<int>(LinesOf(notes_).size()) + 1 : 0; }

void Popup::Center() {
  constexpr int kMarginWhenCut = 10;
  if (box_.width > ScreenColumns()) box_.width = ScreenColumns() - kMarginWhenCut;
  box_.height = std::min(box_.height, ScreenRows() - 1);
  SetPosition((ScreenColumns() - box_.width) / 2, (ScreenRows() - box_.height) / 2);
}

EFI_STATUS Popup::Draw() {
  Center();
  if (banded_) {
    DrawBanded();
  } else {
    DrawBox(box_, colors_, /*framed=*/true, /*shadowed=*/true);
    DrawTitle(box_.row);
  }
  MarkAreaDirty(
      {box_.column, box_.row - BandAbove(), box_.width, BandAbove() + box_.height + BandBelow() + kShadowRows});
  return EFI_SUCCESS;
}

void Popup::DrawBanded() const {
  const Area whole{box_.column, box_.row - BandAbove(), box_.width, BandAbove() + box_.height + BandBelow()};
  DrawBox(whole, colors_, /*framed=*/true, /*shadowed=*/true);
  if (BandAbove() != 0) {
    DrawTitle(box_.row - 1);
    DrawSeparator(whole, box_.row);
  }
  if (BandBelow() != 0) DrawSeparator(whole, box_.LastRow());
  int row = box_.LastRow();
  for (const std::u16string& line : LinesOf(notes_)) DrawCaption(line, ++row);
}

void Popup::DrawCaption(std::u16string_view text, int row) const {
  constexpr int kCornersAndBlanks = 4;
  if (text.empty()) return;
  const std::u16string caption = u' ' + Ellipsized(text, box_.width - kCornersAndBlanks) + u' ';
  DrawAlignedText(box_.column, box_.column + box_.width, row, Alignment::Center, caption, kKeepAttribute);
}

}  // namespace engine
