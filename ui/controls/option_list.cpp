#include "ui/controls/option_list.h"

#include "ui/containers/linear_layout.h"
#include "ui/controls/option_text.h"

namespace ui {
namespace {

using enum Prop;

constexpr PerAppearance<Prop> kListTextIds{ListTextColor, ListTextColorFocused, kNoProp, ListTextColorHover};
constexpr PerAppearance<Prop> kListBackgroundIds{ListBackground, ListBackgroundFocused, kNoProp, ListBackgroundHover};
constexpr PerAppearance<Prop> kRowTextIds{RowTextColor, RowTextColorFocused, kNoProp, RowTextColorHover,
                                          RowTextColorHoverFocused};
constexpr PerAppearance<Prop> kRowBackgroundIds{RowBackground, RowBackgroundFocused, kNoProp, RowBackgroundHover,
                                                RowBackgroundHoverFocused};

constexpr size_t kMostVisibleRows = 10;
constexpr int kTextIndent = 10, kFrameHeight = 8;
/// A row's text ends short of the scroll view's thumb, which lies 10 pixels in from the right and is 3 wide.
constexpr int kThumbRoom = 14;

}  // namespace

COptionList::COptionList(CView& parent)
    : CControl(parent), scroll_(Make<CScrollView>(Content(), Axes::Vertical)), rowsView_(scroll_.CreateContent()) {
  scroll_.GetView().SetPosition(frame_.inset, frame_.inset);
  rowsView_.SetAutoHeight(true);
  rowsView_.SetLayout(std::make_unique<CLinearLayout>(true));
  GetView().SetDrawFill(true);
  GetView().SetDrawBorder(true);
  GetView().SetPadded(true);
  style_.border = {kit::kWhite};
  style_.fill = {kit::kBlack};
  ShowFrameColors(Appearance::Normal);
}

void COptionList::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  ApplyListColors(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == FitRows) fixedHeight_ = property.Flag() ? std::nullopt : std::optional(Content().GetHeight());
    if (property.id == Prop::Dismiss) dismissOnOutside_ = property.Flag();
  }
  UpdateStateAppearance();
}

void COptionList::ApplyListColors(PropertyList properties) {
  for (const WIDGET_PROPERTY& property : properties) {
    TakeColor(property, kListTextIds, style_.text);
    TakeColor(property, kListBackgroundIds, style_.background);
    TakeColor(property, kRowTextIds, rowText_);
    TakeColor(property, kRowBackgroundIds, rowBackground_);
    if (property.id == RowPadding) rowPadding_ = property.number;
  }
}

void COptionList::SetItemData(ItemData data) {
  CControl::SetItemData(std::move(data));
  const auto* set = std::get_if<OptionSet>(&itemData_);
  if (!set) return;
  {
    const CView::LayoutBatch batch(&rowsView_);
    SetRowCount(set->options.size() - (ParseBracketRecord(*set) ? 1 : 0));
    for (size_t i = 0; i < rows_.size(); ++i) FillRow(*rows_[i], set->options[i]);
  }
  FitHeight();
  if (highlighted_ >= rows_.size()) MoveHighlight(rows_.empty() ? 0 : rows_.size() - 1);
  rowsView_.SetY(std::min(0, std::max(rowsView_.GetY(), scroll_.GetView().GetHeight() - rowsView_.GetHeight())));
}

void COptionList::SetRowCount(size_t count) {
  for (; rows_.size() > count; rows_.pop_back()) rowsView_.RemoveChild(rows_.back()->GetView());
  while (rows_.size() < count) {
    auto& row =
        Make<COptionEntry>(rowsView_, rowsView_.GetWidth(), [this, index = rows_.size()] { OnEntryChosen(index); });
    row.ApplyProperties({{{AutoHeight, true}, {MarginY, rowPadding_}}});
    row.SetValueKind(ValueKind::Text);
    row.Text().GetView().SetX(kTextIndent);
    rows_.push_back(&row);
  }
}

void COptionList::FillRow(COptionEntry& row, std::u16string_view option) const {
  ControlStyle& style = row.Style();
  for (const Appearance appearance : kAppearances) {
    style.text[appearance] = rowText_[appearance] ? rowText_[appearance] : style_.text[appearance];
    style.background[appearance] =
        rowBackground_[appearance] ? rowBackground_[appearance] : style_.background[appearance];
  }
  if (const auto colored = ParseColoredOption(option)) {
    option = colored->text;
    style.text[Appearance::Normal] = colored->color;
    style.background[Appearance::Normal] = colored->background;
  }
  ApplyFont(row.Text());
  row.GetView().SetWidth(rowsView_.GetWidth());
  row.Text().GetView().SetWidth(rowsView_.GetWidth() - kTextIndent - kThumbRoom);
  row.BindData(std::u16string(option));
  row.UpdateStateAppearance();
}

size_t COptionList::VisibleRows() const { return std::min(rows_.size(), kMostVisibleRows); }

void COptionList::FitHeight(int most) {
  int height = 0;
  for (size_t i = 0; i < VisibleRows(); ++i) {
    const int row = rows_[i]->GetView().GetHeight();
    if (i > 0 && height + row + kFrameHeight > most) break;
    height += row;
  }
  height = fixedHeight_.value_or(height);
  if (height > 0) GetView().SetHeight(height + kFrameHeight);
}

void COptionList::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  if (!HasValue(value_) || valueKind_ != ValueKind::Option) return;
  current_ = static_cast<uint16_t>(NumberOf(value_));
  if (current_ >= rows_.size()) return;
  const bool shown = highlighted_ < rows_.size() && rows_[highlighted_]->IsFocused();
  MoveHighlight(current_);
  ShowHighlight(shown);
}

void COptionList::ShowHighlight(bool on) {
  if (highlighted_ < rows_.size()) rows_[highlighted_]->SetHighlighted(on);
}

void COptionList::MoveHighlight(size_t row) {
  ShowHighlight(false);
  highlighted_ = row;
  ShowHighlight(true);
}

void COptionList::GoTo(size_t row) {
  MoveHighlight(row);
  scroll_.BringIntoView(rows_[row]->GetView(), Axes::Vertical, 0);
}

void COptionList::HighlightValue() {
  if (current_ >= rows_.size()) return;
  GoTo(current_);
  scroll_.Settle();
}

void COptionList::TurnPage(Direction way) {
  scroll_.Settle();
  const bool down = way == Direction::Forward;
  const size_t rest = VisibleRows() - 1;
  // Counting down past the first row wraps around, which ends the loop too.
  for (size_t row = highlighted_; row < rows_.size(); down ? ++row : --row) {
    if (!scroll_.SticksOut(rows_[row]->GetView(), Axes::Vertical, down ? Edge::Trailing : Edge::Leading)) continue;
    return GoTo(down ? std::min(row + rest, rows_.size() - 1) : row - std::min(row, rest));
  }
}

void COptionList::StepValue(Direction way) {
  const auto pin = KeepAlive();
  const bool shown = rows_[highlighted_]->IsFocused();
  current_ = (highlighted_ + (way == Direction::Forward ? 1 : rows_.size() - 1)) % rows_.size();
  HighlightValue();
  ShowHighlight(shown);
  // The list of a closed combo box is not interactive, and reports all the same.
  Notify({EventCode::Activated, uint64_t{current_}});
}

void COptionList::Step(Direction way) {
  // A list that is open to the user, such as a popup's, waits for Enter: only the highlight moves.
  if (!GetView().GetInteractive()) return StepValue(way);
  GoTo((highlighted_ + (way == Direction::Forward ? 1 : rows_.size() - 1)) % rows_.size());
}

void COptionList::OnEntryChosen(size_t index) {
  if (GetView().GetInteractive()) Notify({EventCode::Activated, uint64_t{index}});
}

void COptionList::Dismiss() {
  if (GetView().GetInteractive()) Notify({EventCode::Dismissed});
}

bool COptionList::HandleAction(Action action) {
  const auto pin = KeepAlive();
  const auto withRows = [this](auto step) {
    if (!rows_.empty()) step();
    return true;
  };
  switch (action) {
    case Action::Up: return withRows([this] { GoTo(std::max<size_t>(highlighted_, 1) - 1); });
    case Action::Down: return withRows([this] { GoTo(std::min(highlighted_ + 1, rows_.size() - 1)); });
    case Action::PageUp: return withRows([this] { TurnPage(Direction::Backward); });
    case Action::PageDown: return withRows([this] { TurnPage(Direction::Forward); });
    case Action::Home: return withRows([this] { GoTo(0); });
    case Action::End: return withRows([this] { GoTo(rows_.size() - 1); });
    case Action::Activate: return withRows([this] { OnEntryChosen(highlighted_); });
    case Action::Plus: return withRows([this] { Step(Direction::Forward); });
    case Action::Minus: return withRows([this] { Step(Direction::Backward); });
    case Action::Escape:
      Dismiss();
      HighlightValue();
      return true;
    case Action::Tab:
    case Action::BackTab: return CControl::HandleAction(action);
    default: return false;
  }
}

void COptionList::OnPointerUpOutside(const PointerEvent& event) {
  if (dismissOnOutside_ && !(event.hit && event.hit->IsInside(GetView()))) Dismiss();
}

void COptionList::OnFocusIn() {
  CControl::OnFocusIn();
  UpdateStateAppearance();
  if (rows_.empty()) return;
  GoTo(highlighted_);
  scroll_.Settle();
}

void COptionList::OnFocusOut() {
  CControl::OnFocusOut();
  UpdateStateAppearance();
  ShowHighlight(false);
}

void COptionList::OnWidthChanged() {
  CControl::OnWidthChanged();
  scroll_.GetView().SetWidth(Content().GetWidth() - 2 * frame_.inset);
  rowsView_.SetWidth(scroll_.GetView().GetWidth());
}

void COptionList::OnHeightChanged() {
  CControl::OnHeightChanged();
  scroll_.GetView().SetHeight(Content().GetHeight() - 2 * frame_.inset);
}

}  // namespace ui
