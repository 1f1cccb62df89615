#include "ui/controls/combo_box.h"

#include "ui/application.h"
#include "ui/containers/navigation.h"
#include "ui/controls/option_text.h"
#include "ui/scale.h"
#include "ui/theme.h"

namespace ui {
namespace {

int ListGap() { return ScaleY(2); }

}  // namespace

CComboBox::CComboBox(CView& parent)
    : CResponsiveControl(parent),
      title_(MakeText(Content(), style_.text[Appearance::Normal], Align::Center)),
      button_(Make<CButton>(Content())),
      list_(Make<COptionList>(GetView())),
      plainText_(style_.text),
      plainFill_(style_.fill) {
  Content().SetClipChildren(false);
  title_.multiLine = title_.breakAtWords = false;
  title_.ellipsis = true;
  button_.OnActivation([this] {
    if (!open_) App().SetFocus(&GetView());
    Toggle();
  });
  list_.SetUserData(this);
  list_.SetCallback([this](void*, const ControlEvent& event) { OnListEvent(event); });
  ShowList(false);
  SetFrameColors(kit::kWhite, 0);
  GetView().SetDrawFill(true);
  ShowFrameAndButton();
}

CComboBox::~CComboBox() {
  if (open_) PageTransitionIdle = true;
}

void CComboBox::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  GetView().SetImageVisible(false);  // The images are the button's.
  button_.Style().images = style_.images;
  list_.Style().font = style_.font;
  list_.Style().fontSize = style_.fontSize;
  list_.Style().text[Appearance::Disabled] = style_.text[Appearance::Disabled];
  list_.ApplyListColors(properties);
  list_.ApplyProperties({{{Prop::BorderColor, style_.border[Appearance::Normal]}, {Prop::FillColor, theme::kSheet}}});
  for (const WIDGET_PROPERTY& property : properties) ApplyProperty(property);

  ApplyFont(title_);
  if (const Color background = style_.background[Appearance::Normal]) title_.GetView().SetBackgroundColor(background);
  LayOutParts();
  plainText_ = style_.text;
  plainFill_ = style_.fill;
}

void CComboBox::ApplyProperty(const WIDGET_PROPERTY& property) {
  switch (property.id) {
    case Prop::TextX: return title_.GetView().SetX(property.number);
    case Prop::DropButtonWidth: return button_.GetView().SetWidth(property.number);
    case Prop::DropButtonHeight: return button_.GetView().SetHeight(property.number);
    case Prop::TextAlign: title_.verticalAlign = property.As<Align>(); break;
    case Prop::TextRightInset: title_.rightInset = property.number; break;
    case Prop::MayOpenUpward: mayOpenUpward_ = property.Flag(); break;
    default: break;
  }
}

void CComboBox::LayOutParts() {
  const CView& view = GetView();
  CView& button = button_.GetView();
  const int room = 3 * view.GetHorizontalMargin();
  title_.GetView().SetWidth(view.GetWidth() - 2 * room - button.GetWidth() - title_.GetView().GetX());
  button.SetPosition(view.GetWidth() - room - button.GetWidth(),
                     (view.GetHeight() - button.GetHeight()) / 2 - view.GetVerticalMargin());
  list_.GetView().SetWidth(view.GetWidth());
}

void CComboBox::SetItemKind(ItemKind kind) {
  CControl::SetItemKind(kind);
  list_.SetItemKind(kind);
}

void CComboBox::SetValueKind(ValueKind kind) {
  CControl::SetValueKind(kind);
  list_.SetValueKind(kind);
}

void CComboBox::BindData(ControlValue value) {
  list_.BindData(value);
  CControl::BindData(std::move(value));
  const auto* set = std::get_if<OptionSet>(&list_.GetItemData());
  const size_t index = valueKind_ == ValueKind::Option ? static_cast<uint16_t>(NumberOf(value_)) : 0;
  if (!HasValue(value_) || !set) return;
  // A position beyond the options stands for a value that none of them has.
  index < set->options.size() ? ShowOption(*set, index) : title_.SetText(u"");
}

void CComboBox::ShowOption(const OptionSet& set, size_t index) {
  using enum Appearance;
  style_.text = plainText_;
  style_.fill = plainFill_;
  std::u16string_view text = set.title.empty() ? set.options[index] : set.title;

  const auto record = valueKind_ == ValueKind::Option ? ParseBracketRecord(set) : std::nullopt;
  showsRecord_ = record && record->replacesValue;
  if (showsRecord_) {
    text = record->text;
    for (const Appearance appearance : {Normal, Focused, Hover, HoverFocused}) style_.text[appearance] = record->color;
    CloseDropDown();
  } else if (const auto colored = ParseColoredOption(set.options[index])) {
    text = colored->text;
    for (const Appearance appearance : {Normal, Focused, Hover, HoverFocused}) {
      style_.text[appearance] = colored->color;
      style_.fill[appearance] = colored->background;
    }
  }
  title_.SetText(text);
  ShowFrameAndButton();
  UpdateStateAppearance();
}

void CComboBox::ShowFrameAndButton() {
  GetView().SetDrawBorder(!showsRecord_);
  GetView().SetPadded(!showsRecord_);
  button_.SetState(showsRecord_ ? ControlState::Hidden : GetState());
}

void CComboBox::SetState(ControlState state) {
  if (state != ControlState::Normal) CloseDropDown();
  CResponsiveControl::SetState(state);
  ShowFrameAndButton();
}

void CComboBox::UpdateStateAppearance() {
  // An appearance without a text colour of its own gives way to the next that applies.
  using enum Appearance;
  const Colors& colors = style_.text;
  Appearance appearance = focused_ && colors[Focused] ? Focused : Normal;
  if (hovered_ && colors[Hover]) appearance = focused_ ? HoverFocused : Hover;
  if (GetState() == ControlState::Disabled && colors[Disabled]) appearance = Disabled;
  title_.SetColor(appearance == HoverFocused && !colors[HoverFocused] ? colors[Hover] : colors[appearance]);
  ShowFrameColors(appearance);
}

void CComboBox::ShowList(bool on) {
  open_ = on;
  CView& list = list_.GetView();
  list.SetVisible(on);
  list.SetInteractive(on);
  list.SetInputEnabled(on);
}

int CComboBox::DropDownY() {
  const CView& view = GetView();
  list_.FitHeight();
  const int below = view.GetHeight() + ListGap(), height = list_.GetView().GetHeight();
  const CView* row = view.GetElementAncestor();
  const CView* page = row ? row->GetElementAncestor() : nullptr;
  if (!mayOpenUpward_ || !page) return below;
  const kit::PixelRect room = page->GetBounds().Moved(0, -view.GetAbsoluteY());
  const int roomBelow = room.bottom - below, roomAbove = -room.top - ListGap();
  if (height <= roomBelow) return below;
  if (height <= roomAbove) return -height - ListGap();
  // With too little room on either side, the list keeps to the larger one, clear of the box, and its rows scroll.
  const bool up = roomAbove > roomBelow;
  list_.FitHeight(std::max(up ? roomAbove : roomBelow, 0));
  return up ? -list_.GetView().GetHeight() - ListGap() : below;
}

void CComboBox::OpenDropDown() {
  if (open_) return;
  list_.GetView().SetPosition(0, DropDownY());
  ShowList(true);
  if (list_.Style().text[Appearance::Focused] != 0) list_.HighlightValue();
  if (CView* row = GetView().GetElementAncestor()) row->BringToFront();
  GetView().BringToFront();
  PageTransitionIdle = false;
}

void CComboBox::CloseDropDown() {
  if (!open_) return;
  // The row last browsed is no choice: + and - step from the value.
  list_.HighlightValue();
  ShowList(false);
  RestoreItemOrder(GetView());
  GetView().BubbleEvent(ViewEvent::DropDownClosed);
  PageTransitionIdle = true;
}

void CComboBox::Toggle() {
  if (open_) return CloseDropDown();
  if (CanChoose()) OpenDropDown();
}

void CComboBox::OnListEvent(const ControlEvent& event) {
  CloseDropDown();
  if (event.code == EventCode::Activated) Notify(event);
}

bool CComboBox::HandleAction(Action action) {
  if (open_ && action != Action::Left && action != Action::Right) return list_.HandleAction(action);
  if (open_ || action == Action::Activate) {
    Toggle();
    return true;
  }
  if (action == Action::Plus || action == Action::Minus) return !CanChoose() || list_.HandleAction(action);
  return CControl::HandleAction(action);
}

void CComboBox::OnClick(const PointerEvent&) { Toggle(); }

void CComboBox::OnPointerUpOutside(const PointerEvent& event) {
  if (event.hit && event.hit != &button_.GetView() && !event.hit->IsInside(list_.GetView())) CloseDropDown();
}

void CComboBox::OnFocusOut() {
  CloseDropDown();
  CResponsiveControl::OnFocusOut();
}

void CComboBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  LayOutParts();
}

void CComboBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  StretchHeight(title_.GetView());
}

}  // namespace ui
