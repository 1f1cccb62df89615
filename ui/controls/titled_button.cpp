#include "ui/controls/titled_button.h"

#include "ui/controls/format.h"

namespace ui {
namespace {

/// Beside a title: before whichever comes first, from the first's width to the second, and in all.
constexpr int kLead = 2, kSecondOffset = 5, kIconRoom = 9;

}  // namespace

CTitledButton::CTitledButton(CView& parent)
    : CPushControl(parent),
      icon_(CView::Create(Content())),
      holder_(CView::Create(Content())),
      title_(MakeText(holder_, style_.text[Appearance::Normal], Align::Center)) {
  title_.GetView().SetAutoSize(true);
  title_.GetView().SetAutoHeight(true);
  SetInteractive(true);
}

void CTitledButton::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  GetView().SetImageVisible(false);  // The holder shows it.
  for (const WIDGET_PROPERTY& property : properties) ApplyProperty(property);
  ApplyFont(title_);
  AdoptViewBackground();
  CView& title = title_.GetView();
  title.SetSize(GetView().GetWidth() - std::max(0, title.GetHorizontalAlign() == Align::None ? title.GetX() : 0),
                GetView().GetHeight());
}

void CTitledButton::ApplyProperty(const WIDGET_PROPERTY& property) {
  CView& title = title_.GetView();
  switch (property.id) {
    case Prop::TextAlign: return title.SetHorizontalAlign(property.As<Align>());
    case Prop::TextAlignY: return title.SetVerticalAlign(property.As<Align>());
    case Prop::AutoSize: return title.SetAutoSize(property.Flag());
    case Prop::TextX: return title.SetX(property.number);
    case Prop::FitTitle: return holder_.SetAutoSize(property.Flag());
    case Prop::IconSize: return icon_.SetSize(property.number, property.number);
    case Prop::WrapWidth: return GetView().SetWidth(wrapWidth_ = property.number);
    case Prop::IconMode: iconMode_ = property.As<IconMode>(); break;
    case Prop::TitleBackground: titleBackground_ = property.As<Color>(); break;
    case Prop::TitleBackgroundFocused: focusedTitleBackground_ = property.As<Color>(); break;
    default: break;
  }
}

void CTitledButton::BindData(ControlValue value) {
  CControl::BindData(std::move(value));
  if (const auto text = FormatControlValue(value_, valueKind_)) SetTitle(*text);
}

void CTitledButton::SetTitle(std::u16string_view text) {
  switch (iconMode_) {
    case IconMode::Left:
    case IconMode::Right: return LayOutBesideIcon(text);
    case IconMode::Above: return LayOutUnderIcon(text);
    default: return LayOutPlain(text);
  }
}

bool CTitledButton::HasIcon() const {
  return std::any_of(style_.icons.begin(), style_.icons.end(), [](const ImageSlot& icon) { return icon.Id(); });
}

void CTitledButton::SetTitleIn(int width, std::u16string_view text) {
  // A title that sizes itself wraps at its holder's width.
  holder_.SetWidth(width);
  title_.GetView().SetWidth(width);
  title_.SetText(text);
}

void CTitledButton::LayOutPlain(std::u16string_view text) {
  constexpr int kSpareHeight = 4;
  const CView& title = title_.GetView();
  if (holder_.GetAutoSize()) {
    SetTitleIn(wrapWidth_, text);
    return GetView().SetWidth(title.GetWidth());
  }
  title_.SetText(text);
  if (GetView().GetAutoHeight() && title.GetHeight() > GetView().GetHeight())
    GetView().SetHeight(title.GetHeight() + kSpareHeight);
}

void CTitledButton::LayOutBesideIcon(std::u16string_view text) {
  CView& view = GetView();
  CView& title = title_.GetView();
  SetTitleIn(holder_.GetAutoSize() ? wrapWidth_ : view.GetWidth() - kSecondOffset - icon_.GetWidth(), text);
  if (!HasIcon()) return view.SetWidth(title.GetWidth());

  if (holder_.GetAutoSize()) view.SetWidth(icon_.GetWidth() + title.GetWidth() + kIconRoom);
  holder_.SetWidth(title.GetWidth());
  CView& first = iconMode_ == IconMode::Left ? icon_ : holder_;
  CView& second = iconMode_ == IconMode::Left ? holder_ : icon_;
  first.SetX(kLead);
  second.SetX(first.GetWidth() + kSecondOffset);
  title.SetY(view.GetHeight() / 2 - title.GetHeight() / 2);
  if (icon_.GetHeight() < view.GetHeight()) icon_.SetY(view.GetHeight() / 2 - icon_.GetHeight() / 2);
}

void CTitledButton::LayOutUnderIcon(std::u16string_view text) {
  CView& title = title_.GetView();
  SetTitleIn(wrapWidth_, text);
  if (!HasIcon()) return;
  GetView().SetSize(wrapWidth_, icon_.GetHeight() + title.GetHeight());
  icon_.SetPosition(wrapWidth_ / 2 - icon_.GetWidth() / 2, 0);
  title.SetPosition(wrapWidth_ / 2 - title.GetWidth() / 2, 0);
  holder_.SetPosition(0, icon_.GetHeight());
  holder_.SetSize(wrapWidth_, title.GetHeight());
}

bool CTitledButton::OnActivePathOnly(Appearance appearance) const {
  return appearance == Appearance::Normal && GetView().GetInActivePath();
}

void CTitledButton::ShowAppearance(Appearance appearance, Appearance icon) {
  const bool hasImage = style_.images[appearance].ShowOn(holder_);
  // Without a picture of its own a disabled button shows the normal one, not the frame that the pointer or the focus
  // left on it.
  if (!hasImage && appearance == Appearance::Disabled) style_.images[Appearance::Normal].ShowOn(holder_);
  if (!hasImage || appearance == Appearance::Normal) ShowBackground(appearance);
  if (!hasImage && appearance == Appearance::Normal) holder_.SetImageVisible(false);
  title_.SetColor(style_.text[appearance]);
  ShowDecoration(appearance, icon);
}

void CTitledButton::ShowActivePath(Color titleColor) {
  constexpr uint8_t kFaint = 0x14;
  const Color background = style_.background[Appearance::Focused];
  if (!style_.images[Appearance::Focused].ShowOn(holder_) && background != 0) {
    GetView().SetBackgroundColor(kit::WithAlpha(background, kFaint));
  }
  title_.SetColor(titleColor);
  ShowDecoration(Appearance::Focused, Appearance::Focused);
}

void CTitledButton::ShowDecoration(Appearance appearance, Appearance icon) {
  if (appearance == Appearance::Normal || appearance == Appearance::Hover) {
    title_.GetView().SetBackgroundColor(titleBackground_);
  } else if (appearance != Appearance::Disabled && focusedTitleBackground_ != 0) {
    title_.GetView().SetBackgroundColor(focusedTitleBackground_);
  }
  if (iconMode_ != IconMode::None) style_.icons[icon].ShowOn(icon_);
}

void CTitledButton::OnWidthChanged() {
  CControl::OnWidthChanged();
  holder_.SetWidth(Content().GetWidth());
}

void CTitledButton::OnHeightChanged() {
  CControl::OnHeightChanged();
  holder_.SetHeight(Content().GetHeight());
}

}  // namespace ui
