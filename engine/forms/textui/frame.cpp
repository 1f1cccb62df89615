#include "engine/forms/textui/frame.h"

#include <numeric>

#include "engine/core/screen/layout.h"
#include "engine/forms/textui/date_time_questions.h"
#include "engine/forms/textui/edit_questions.h"
#include "engine/forms/textui/hot_keys.h"
#include "engine/forms/textui/menu_ctrl.h"
#include "engine/forms/textui/option_questions.h"
#include "engine/forms/textui/text_questions.h"

namespace engine {
namespace {

constexpr ColorPair kTitleColors{EFI_WHITE, 0x10}, kBarColors{EFI_LIGHTGRAY, 0x10}, kBodyColors{EFI_BLUE, 0x70};

constexpr FRAME_LAYOUT kWideFrames[] = {
    {FrameType::TitleBar, {0, 0, 100, 1}, kTitleColors},        {FrameType::MenuBar, {0, 1, 100, 1}, kBarColors},
    {FrameType::Controls, {1, 3, 64, 26}, kBodyColors},         {FrameType::Help, {67, 3, 32, 11}, kBodyColors},
    {FrameType::NavigationHelp, {67, 16, 32, 13}, kBodyColors}, {FrameType::Footer, {0, 30, 100, 1}, kBarColors},
};

constexpr FRAME_LAYOUT kNarrowFrames[] = {
    {FrameType::TitleBar, {0, 0, 80, 1}, kTitleColors},        {FrameType::MenuBar, {0, 1, 80, 1}, kBarColors},
    {FrameType::Controls, {1, 3, 51, 20}, kBodyColors},        {FrameType::Help, {54, 3, 25, 9}, kBodyColors},
    {FrameType::NavigationHelp, {54, 13, 25, 9}, kBodyColors}, {FrameType::Footer, {0, 23, 80, 1}, kBarColors},
};

template <typename Kind>
std::unique_ptr<Control> Make(CONTROL_RECORD& record, ControlHost& host) {
  return std::make_unique<Kind>(record, host);
}

template <>
std::unique_ptr<Control> Make<MenuCtrl>(CONTROL_RECORD& record, ControlHost& host) {
  return std::make_unique<MenuCtrl>(record.page, host);
}

struct ControlClass {
  ControlType type;
  std::unique_ptr<Control> (*make)(CONTROL_RECORD&, ControlHost&);
};

constexpr ControlClass CONTROL_CLASS_MAP[] = {
    {ControlType::Menu, Make<MenuCtrl>},
    {ControlType::Ref, Make<SubmenuCtrl>},
    {ControlType::Label, Make<LabelCtrl>},
    {ControlType::Text, Make<TextCtrl>},
    {ControlType::String, Make<StringCtrl>},
    {ControlType::Date, Make<DateCtrl>},
    {ControlType::Time, Make<TimeCtrl>},
    {ControlType::OneOf, Make<PopupSelCtrl>},
    {ControlType::Checkbox, Make<PopupSelCtrl>},
    {ControlType::Subtitle, Make<SubtitleCtrl>},
    {ControlType::Numeric, Make<NumericCtrl>},
    {ControlType::OrderedList, Make<OrdListCtrl>},
    {ControlType::Password, Make<PasswordCtrl>},
    {ControlType::Action, Make<ActionCtrl>},
    {ControlType::ResetButton, Make<ResetButtonCtrl>},
};

}  // namespace

std::span<const FRAME_LAYOUT> FrameLayouts() { return gLayout.wideFrames ? kWideFrames : kNarrowFrames; }

EFI_STATUS Frame::AddControl(CONTROL_RECORD& record, ControlHost& host) {
  const ControlClass* kind = FindBy(CONTROL_CLASS_MAP, &ControlClass::type, record.type);
  if (!kind) return EFI_UNSUPPORTED;
  controls_.push_back(kind->make(record, host));
  if (focus_ == kNone) SetFocusIndex(Count() - 1);
  return EFI_SUCCESS;
}

void Frame::FillWith(std::unique_ptr<Control> control) {
  control->SetPosition(layout_.area.column, layout_.area.row);
  control->SetDimensions(layout_.area.width, layout_.area.height);
  control->SetAttributes(layout_.colors);
  controls_.push_back(std::move(control));
}

void Frame::Measure() {
  heights_.clear();
  for (const auto& control : controls_)
    heights_.push_back(control->Visible() ? std::min(control->GetControlHeight(layout_.area), layout_.area.height) : 0);
  ShowRun(first_, Down);
}

int Frame::HeightOf(int begin, int end) const {
  return std::accumulate(heights_.begin() + begin, heights_.begin() + end, 0);
}

int Frame::NearestVisible(int index, Direction direction) const {
  for (; index >= 0 && index < Count(); index += direction) {
    if (heights_[index] != 0) return index;
  }
  return kNone;
}

int Frame::GetVisibleListRange(int edge, Direction direction) const {
  int room = layout_.area.height;
  for (; edge >= 0 && edge < Count() && heights_[edge] <= room; edge += direction) room -= heights_[edge];
  return edge - direction;
}

/// A run that reaches the end of the controls is filled up from the other side.
void Frame::ShowRun(int edge, Direction direction) {
  if (controls_.empty()) return;
  first_ = direction == Down ? edge : GetVisibleListRange(edge, Up);
  last_ = direction == Down || first_ == 0 ? GetVisibleListRange(first_, Down) : edge;
  if (last_ == Count() - 1) first_ = GetVisibleListRange(last_, Up);
}

bool Frame::SetFocusIndex(int index) {
  if (index >= Count() || EFI_ERROR(controls_[index]->SetFocus(true))) return false;
  if (index != focus_) DropFocus();
  focus_ = index;
  return true;
}

void Frame::DropFocus() {
  // Dropping the focus only draws the control again.
  if (Control* control = FocusedControl()) (void)control->SetFocus(false);
  focus_ = kNone;
}

bool Frame::FocusInRun(int index, Direction direction) {
  for (; InRun(index); index += direction) {
    if (SetFocusIndex(index)) return true;
  }
  return false;
}

void Frame::Reset() {
  first_ = 0;
  Measure();
  DropFocus();
  FocusInRun(first_, Down);
}

void Frame::FocusQuestion(EFI_QUESTION_ID question) {
  const auto index = IndexIf(controls_, [question](const auto& control) {
    return control->Record() && control->Record()->questionId == question;
  });
  if (!index || !SetFocusIndex(static_cast<int>(*index))) return;
  Measure();
  if (!InRun(focus_)) ShowRun(focus_, Down);
}

EFI_STATUS Frame::MoveFocus(Direction direction) {
  const int near = direction == Down ? first_ : last_, far = direction == Down ? last_ : first_;
  if (FocusInRun(focus_ == kNone ? near : focus_ + direction, direction)) return EFI_SUCCESS;

  if (const int next = NearestVisible(far + direction, direction); next != kNone) {
    ShowRun(next, direction == Down ? Up : Down);
    if (!SetFocusIndex(next) && !InRun(focus_)) DropFocus();
    return EFI_SUCCESS;
  }
  const int otherEnd = NearestVisible(direction == Down ? 0 : Count() - 1, direction);
  if (otherEnd == kNone) return EFI_UNSUPPORTED;
  ShowRun(otherEnd, direction);
  if (!FocusInRun(otherEnd, direction)) DropFocus();
  return EFI_SUCCESS;
}

EFI_STATUS Frame::TurnPage(Direction direction) {
  const int next = NearestVisible(direction == Down ? last_ + 1 : first_ - 1, direction);
  if (next != kNone) ShowRun(next, direction);
  if (!(direction == Down ? FocusInRun(last_, Up) : FocusInRun(first_, Down))) DropFocus();
  return EFI_SUCCESS;
}

EFI_STATUS Frame::Navigate(ActionCode code) {
  Measure();
  switch (code) {
    case ActionCode::Up: return MoveFocus(Up);
    case ActionCode::Down: return MoveFocus(Down);
    case ActionCode::Home: ShowRun(0, Down); [[fallthrough]];
    case ActionCode::PageUp: return TurnPage(Up);
    case ActionCode::End: ShowRun(Count() - 1, Up); [[fallthrough]];
    case ActionCode::PageDown: return TurnPage(Down);
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS Frame::HandleAction(const Input& input) {
  if (input.IsTick() || layout_.type != FrameType::Controls) {
    bool taken = false;
    for (const auto& control : controls_) taken |= !EFI_ERROR(control->HandleAction(input));
    return taken ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }
  if (!input.Key()) return EFI_UNSUPPORTED;
  if (Control* control = FocusedControl(); control && control->HandleAction(input) != EFI_UNSUPPORTED)
    return EFI_SUCCESS;

  const ActionCode code = input.Code();
  const bool isCommand = code != ActionCode::None || IsSetupHotKey(*input.Key());
  if (const PAGE_RECORD* page = GetPageRecord(page_); isCommand && page && CheckInconsistentIf(*page))
    return EFI_SUCCESS;
  return Navigate(code);
}

EFI_STATUS Frame::Draw() {
  if (Editing()) return FocusedControl()->Draw();
  const Area& area = layout_.area;
  BlankArea(area, layout_.colors);
  MarkAreaDirty(area);
  if (layout_.type != FrameType::Controls) return controls_.empty() ? EFI_SUCCESS : controls_.front()->Draw();

  Measure();
  const bool keepsFocus = focus_ != kNone && SetFocusIndex(focus_);
  if (keepsFocus && !InRun(focus_)) ShowRun(focus_, focus_ < first_ ? Down : Up);
  if (!keepsFocus && !FocusInRun(first_, Down)) DropFocus();
  for (int index = first_, row = area.row; index <= last_; row += heights_[index++]) {
    if (heights_[index] == 0) continue;
    controls_[index]->SetPosition(area.column + static_cast<int>(gLayout.indent), row);
    controls_[index]->SetDimensions(ControlWidthIn(area), heights_[index]);
    // A control that cannot be drawn keeps its earlier picture; the others still are.
    (void)controls_[index]->Draw();
  }
  DrawScrollPosition();
  return EFI_SUCCESS;
}

void Frame::DrawScrollPosition() const {
  const Area& area = layout_.area;
  const int column = area.LastColumn() + 1, total = HeightOf(0, Count());
  if (total <= area.height) return BlankArea({column, area.row, 1, area.height}, layout_.colors);
  const auto rowOf = [&](int index) { return area.row + 1 + (area.height - 2) * HeightOf(0, index) / total; };
  DrawScrollBar(column, area.row, area.LastRow(), rowOf(first_), std::max(rowOf(last_ + 1), rowOf(first_) + 1),
                layout_.colors);
}

}  // namespace engine
