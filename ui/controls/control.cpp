#include "ui/controls/control.h"

#include "ui/application.h"
#include "ui/root_element.h"
#include "ui/scale.h"

namespace ui {
namespace {

using enum Prop;

// Each in the order normal, focused, disabled, hover, hover and focused.
constexpr PerAppearance<Prop> kTextIds{TextColor, TextColorFocused, TextColorDisabled, TextColorHover,
                                       TextColorHoverFocused};
constexpr PerAppearance<Prop> kBackgroundIds{Background, BackgroundFocused, BackgroundDisabled, BackgroundHover,
                                             BackgroundHoverFocused};
constexpr PerAppearance<Prop> kBorderIds{BorderColor, BorderColorFocused, BorderColorDisabled, BorderColorHover,
                                         BorderColorHoverFocused};
constexpr PerAppearance<Prop> kFillIds{FillColor, FillColorFocused, FillColorDisabled, FillColorHover,
                                       FillColorHoverFocused};
constexpr PerAppearance<ImageProps> kImageIds{
    ImageProps{ImageFile, ImagePackage, ImageIndex},
    ImageProps{ImageFileFocused, ImagePackageFocused, ImageIndexFocused},
    ImageProps{},
    ImageProps{ImageFileHover, ImagePackageHover, ImageIndexHover},
    ImageProps{ImageFileHoverFocused, ImagePackageHoverFocused, ImageIndexHoverFocused},
};
constexpr PerAppearance<ImageProps> kIconIds{
    ImageProps{.package = IconPackage, .index = IconIndex},
    ImageProps{.package = IconPackageFocused, .index = IconIndexFocused},
    ImageProps{.package = IconPackageDisabled, .index = IconIndexDisabled},
    ImageProps{.package = IconPackageHover, .index = IconIndexHover},
    ImageProps{.package = IconPackageHoverFocused, .index = IconIndexHoverFocused},
};

std::optional<ViewEvent> EventFor(Action action) {
  switch (action) {
    case Action::Left: return ViewEvent::Left;
    case Action::Right: return ViewEvent::Right;
    case Action::Up: return ViewEvent::Up;
    case Action::Down: return ViewEvent::Down;
    case Action::PageUp: return ViewEvent::PageUp;
    case Action::PageDown: return ViewEvent::PageDown;
    case Action::Tab: return ViewEvent::Tab;
    case Action::BackTab: return ViewEvent::BackTab;
    case Action::Home: return ViewEvent::Home;
    case Action::End: return ViewEvent::End;
    default: return std::nullopt;
  }
}

}  // namespace

CControl::CControl(CView& parent) : CFrameElement(parent) {
  GetView().SetInputEnabled(true);
  GetView().SetDrawFill(false);
  GetView().SetDrawBorder(false);
}

CControl::~CControl() {
  if (hovered_) SetCursorShape(CursorShape::Arrow);
}

void CControl::ApplyProperties(PropertyList properties) {
  style_.font.reset();
  for (ImageSlot& image : style_.images) image.file.reset();
  for (const WIDGET_PROPERTY& property : properties) {
    ApplyToView(property);
    ApplyToStyle(property);
    ApplyLayoutParameter(property);
  }
  style_.images[Appearance::Normal].ShowOn(GetView());
}

void CControl::ApplyToView(const WIDGET_PROPERTY& property) {
  CView& view = GetView();
  switch (property.id) {
    case X: return view.SetX(property.number);
    case Y: return view.SetY(property.number);
    case Width: return view.SetWidth(property.number);
    case Height: return view.SetHeight(property.number);
    case TextColor: return view.SetForegroundColor(property.As<Color>());
    case Background: return view.SetBackgroundColor(property.As<Color>());
    case Alpha: return view.SetAlpha(property.As<uint8_t>());
    case AutoHeight: return view.SetAutoHeight(property.Flag());
    case AutoWidth: return view.SetAutoWidth(property.Flag());
    case AutoSize: return view.SetAutoSize(property.Flag());
    case Interactive: return view.SetInteractive(property.Flag());
    case TracksActivePath: return view.SetTracksActivePath(property.Flag());
    case PassKeysToNext: return view.SetPassKeysToNext(property.Flag());
    case Prop::OneTabStop: oneTabStop_ = property.Flag(); return;
    case DrawFill: return view.SetDrawFill(property.Flag());
    case DrawBorder: return view.SetDrawBorder(property.Flag());
    case Padded: return view.SetPadded(property.Flag());
    case ImageShape: return view.SetImageKeepsShape(property.As<Align>());
    case MarginX:
      view.SetHorizontalMargin(property.number);
      Content().SetX(property.number);
      return view.SetWidth(view.GetWidth());  // The content follows, whichever property came first.
    case MarginY:
      view.SetVerticalMargin(property.number);
      Content().SetY(property.number);
      return view.SetHeight(view.GetHeight());
    default: return;
  }
}

void CControl::ApplyToStyle(const WIDGET_PROPERTY& property) {
  TakeColor(property, kTextIds, style_.text);
  TakeColor(property, kBackgroundIds, style_.background);
  TakeColor(property, kBorderIds, style_.border);
  TakeColor(property, kFillIds, style_.fill);
  TakeImage(property, kImageIds, style_.images);
  TakeImage(property, kIconIds, style_.icons);
  if (property.id == TextColorActivePath) style_.activePathText = property.As<Color>();
  if (property.id == Font) style_.font = property.guid;
  if (property.id == FontSize) style_.fontSize = property.number;
}

void CControl::ApplyLayoutParameter(const WIDGET_PROPERTY& property) {
  switch (property.id) {
    case Orientation: style_.orientation = property.number; break;
    case ExtraSize: style_.extraSize = property.number; break;
    case InsetX: style_.inset.x = property.number; break;
    case InsetY: style_.inset.y = property.number; break;
    case SpacingX: style_.spacing.x = property.number; break;
    case SpacingY: style_.spacing.y = property.number; break;
    case StartOffset: style_.startOffset = property.number; break;
    case ItemSpacing: style_.itemSpacing = property.number; break;
    default: break;
  }
}

void CControl::SetState(ControlState state) {
  state_ = state;
  GetView().SetVisible(state != ControlState::Hidden);
  GetView().SetEnabled(IsEnabled());
}

void CControl::SetDimmed(bool on) {
  dimmed_ = on;
  UpdateStateAppearance();
}

void CControl::RegisterFocusable() {
  if (GetView().GetInteractive()) App().RegisterFocusable(GetView(), IsEnabled());
}

Appearance CControl::CurrentAppearance() const {
  if (state_ == ControlState::Disabled) return Appearance::Disabled;
  if (hovered_) return focused_ ? Appearance::HoverFocused : Appearance::Hover;
  return focused_ ? Appearance::Focused : Appearance::Normal;
}

void CControl::UpdateStateAppearance() { ShowFrameColors(CurrentAppearance()); }

void CControl::ShowFrameColors(Appearance appearance) {
  const Color border = style_.border[appearance], fill = style_.fill[appearance];
  SetFrameColors(border ? border : frame_.border, fill ? fill : frame_.fill);
}

void CControl::ShowBackground(Appearance appearance) {
  const Color color = style_.background[appearance];
  if (color != 0 || appearance == Appearance::Normal) GetView().SetBackgroundColor(color);
}

void CControl::AdoptViewBackground() {
  Color& normal = style_.background[Appearance::Normal];
  if (normal == 0 && CurrentAppearance() == Appearance::Normal) normal = GetView().GetBackgroundColor();
}

void CControl::ApplyFont(CTextView& text) const {
  if (style_.font) text.fontKey = style_.font;
  if (style_.fontSize != 0) text.fontSize = style_.fontSize;
  text.GetView().Invalidate();
}

void CControl::FitToText(const CTextView& text, int leastHeight) {
  CView& view = GetView();
  const CView& textView = text.GetView();
  const bool empty = text.GetText().empty();
  if (textView.GetAutoHeight()) {
    const int height = textView.GetHeight();
    view.SetHeight(empty ? 0 : height > leastHeight ? height + 2 * view.GetVerticalMargin() : leastHeight);
  }
  if (textView.GetAutoWidth()) view.SetWidth(empty ? 0 : textView.GetWidth() + 2 * view.GetHorizontalMargin());
}

ControlEvent CControl::Notify(ControlEvent event) {
  const auto pin = KeepAlive();
  if (const ControlCallback callback = callback_) callback(userData_, event);  // It may set another callback.
  return event;
}

void CControl::Report(ControlEvent event) {
  if (CanReport()) Notify(std::move(event));
}

void CControl::Activate() {
  const auto pin = KeepAlive();
  Report({EventCode::Activated});
  UpdateStateAppearance();
}

bool CControl::HandleAction(Action action) {
  const auto event = EventFor(action);
  if (event) GetView().BubbleEvent(*event);
  return event.has_value();
}

void CControl::HandleEvent(ViewEvent event) {
  if (event == ViewEvent::KeepFocusInView || event == ViewEvent::FocusEntered || event == ViewEvent::FocusLeft) {
    GetView().BubbleEvent(event);
  }
}

void CControl::PassFocusEntered(bool updateActivePath) {
  const auto pin = KeepAlive();
  GetView().SetActiveChild(LastFocusedView);
  LastFocusedView = &GetView();
  GetView().BubbleEvent(ViewEvent::FocusEntered);
  if (updateActivePath) GetView().UpdateActivePath();
}

void CControl::OnPointerEnter(const PointerEvent&) {
  if (std::exchange(hovered_, true)) return;
  GetView().BubbleEvent(ViewEvent::PointerEntered);
  if (CanReport()) SetCursorShape(CursorShape::Hand);
}

void CControl::OnPointerLeave(const PointerEvent&) {
  hovered_ = false;
  GetView().BubbleEvent(ViewEvent::PointerLeft);
  if (CanReport()) SetCursorShape(CursorShape::Arrow);
}

void CControl::OnFocusIn() {
  focused_ = true;
  LastFocusedView = &GetView();
  GetView().BubbleEvent(ViewEvent::FocusEntered);
}

void CControl::OnFocusOut() {
  focused_ = false;
  GetView().BubbleEvent(ViewEvent::FocusLeft);
}

void CResponsiveControl::SetState(ControlState state) {
  CControl::SetState(state);
  if (state != ControlState::Hidden) UpdateStateAppearance();
}

void CResponsiveControl::OnPointerEnter(const PointerEvent& event) {
  if (!IsEnabled() || hovered_) return;
  CControl::OnPointerEnter(event);
  UpdateStateAppearance();
  OnHoverChanged(event);
}

void CResponsiveControl::OnPointerLeave(const PointerEvent& event) {
  // One that was disabled under the pointer still has the hover and the cursor to give back.
  if (!IsEnabled() && !hovered_) return;
  CControl::OnPointerLeave(event);
  UpdateStateAppearance();
  OnHoverChanged(event);
}

void CResponsiveControl::OnFocusIn() {
  CControl::OnFocusIn();
  UpdateStateAppearance();
}

void CResponsiveControl::OnFocusOut() {
  CControl::OnFocusOut();
  UpdateStateAppearance();
}

void CResponsiveControl::PassHoverToParent(const PointerEvent& event) {
  hovered_ ? CElement::OnPointerEnter(event) : CElement::OnPointerLeave(event);
}

void CResponsiveControl::ReportHover() {
  Report({hovered_ ? EventCode::PointerEntered : EventCode::PointerLeft, uint64_t{!hovered_}});
}

void CResponsiveControl::ActivateIfEnabled() {
  if (IsEnabled()) Activate();
}

bool CResponsiveControl::HandlePushAction(Action action) {
  if (action != Action::Activate) return CControl::HandleAction(action);
  ActivateIfEnabled();
  return true;
}

CControl* ControlOf(const CView* view) {
  return view && view->GetElement() ? view->GetElement()->AsControl() : nullptr;
}

CTextView& MakeText(CView& parent, Color color, Align verticalAlign, int designSize) {
  auto& text = Make<CTextView>(parent);
  text.fontSize = ScaleY(designSize);
  text.verticalAlign = verticalAlign;
  text.SetColor(color);
  return text;
}

}  // namespace ui
