#include "engine/forms/textui/list_box.h"

#include "platform/algorithm.h"

namespace engine {
namespace {

constexpr int kPadding = 4;
constexpr int kSpareRows = 10;
constexpr int kSpareColumns = 6;

}  // namespace

ListBox::ListBox(std::u16string title, std::vector<LISTBOX_ITEM> options)
    : Popup(StripEscapeSequences(title)), items_(std::move(options)) {
  Measure();
}

ListBox::ListBox(std::u16string title, std::vector<LISTBOX_ITEM> items, std::u16string help)
    : Popup(std::move(title)), items_(std::move(items)) {
  banded_ = true;
  notes_ = std::move(help);
  Measure();
}

void ListBox::Measure() {
  constexpr int kTitlePadding = 7;
  shownCount_ = static_cast<int>(IndexIf(items_, std::mem_fn(&LISTBOX_ITEM::Hidden)).value_or(items_.size()));
  int width = title_.empty() ? 0 : TextColumns(title_) + kTitlePadding;
  if (!notes_.empty()) width = std::max(width, WidestLine(notes_) + kPadding);
  for (int entry = 0; entry < shownCount_; ++entry) width = std::max(width, TextColumns(items_[entry].text));
  SetDimensions(std::min(width, ScreenColumns() - kSpareColumns) + kPadding,
                std::min(shownCount_ + 2, ScreenRows() - kSpareRows));
  if (Scrolls()) ++box_.width;
  Center();
  RememberScreen();
}

bool ListBox::MoveSelectedEntry(int step) {
  const int target = selection_ + step;
  if (target < 0 || target >= shownCount_) return false;
  std::swap(items_[selection_], items_[target]);
  selection_ = target;
  return true;
}

void ListBox::BringSelectionIntoView() {
  const int pastWindow = firstVisible_ + VisibleCount();
  if (selection_ == pastWindow) {
    ++firstVisible_;
  } else if (selection_ < firstVisible_ || selection_ > pastWindow) {
    firstVisible_ = selection_;
  }
  firstVisible_ = std::clamp(firstVisible_, 0, std::max(shownCount_ - VisibleCount(), 0));
}

EFI_STATUS ListBox::Draw() {
  // The entries are drawn whether or not the frame was.
  (void)Popup::Draw();
  BringSelectionIntoView();
  for (int i = 0; i < VisibleCount(); ++i) DrawEntry(firstVisible_ + i, box_.row + 1 + i);
  if (Scrolls()) {
    const auto rowOf = [this](int entry) { return box_.row + 2 + VisibleCount() * entry / shownCount_; };
    DrawScrollBar(box_.LastColumn() - 1, box_.row + 1, box_.LastRow() - 1, rowOf(firstVisible_),
                  rowOf(firstVisible_ + VisibleCount() - 1), colors_);
  }
  return EFI_SUCCESS;
}

void ListBox::DrawEntry(int entry, int row) const {
  const LISTBOX_ITEM& item = items_[entry];
  if (item.separator && !Scrolls()) return DrawSeparator(box_, row);
  if (item.separator)
    return DrawText(box_.column, row, kLeftTee + std::u16string(box_.width - kPadding, kHorizontalLine),
                    kKeepAttribute);

  Attribute attribute = entry == selection_ ? kHighlight : colors_;
  if (item.kind == MenuItemKind::Disabled) attribute = colors_.background | EFI_LIGHTGRAY;
  DrawText(box_.column + 2, row, FittingPart(item.text, box_.width - kPadding - Scrolls()), attribute);
}

EFI_STATUS ListBox::HandleAction(const Input& input) {
  if (!input.Key()) return EFI_UNSUPPORTED;
  const int page = banded_ ? 0 : VisibleCount() - 1;
  switch (input.Code()) {
    case ActionCode::Up: Step(-1); break;
    case ActionCode::Down: Step(1); break;
    case ActionCode::PageUp: Select(selection_ - page); break;
    case ActionCode::PageDown: Select(selection_ + page); break;
    case ActionCode::Select:
      if (shownCount_ != 0 && items_[selection_].Selectable()) Report(selection_);
      break;
    case ActionCode::Escape: Report(std::nullopt); break;
    default: PickByHotKey(*input.Key());
  }
  return EFI_SUCCESS;
}

void ListBox::Step(int step) {
  for (int tried = 0, entry = selection_; tried < shownCount_; ++tried) {
    entry = (entry + step + shownCount_) % shownCount_;
    if (items_[entry].Selectable()) return Select(entry);
  }
}

void ListBox::PickByHotKey(const EFI_KEY_DATA& key) {
  const int count = static_cast<int>(items_.size());
  for (int i = 0; i < count; ++i) {
    const int entry = (selection_ + i) % count;
    const LISTBOX_ITEM& item = items_[entry];
    if (item.kind == MenuItemKind::Disabled || item.kind == MenuItemKind::AbortKey || !item.HasHotKey(key)) continue;
    if (!item.Hidden()) Select(entry);
    return Report(entry);
  }
}

void ListBox::Report(std::optional<int> entry) const {
  if (callback_) callback_(entry);
}

}  // namespace engine
