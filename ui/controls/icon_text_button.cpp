#include "ui/controls/icon_text_button.h"

#include <cstdint>

#include "platform/text.h"
#include "ui/application.h"
#include "ui/motion/clock.h"

namespace ui {
namespace {

constexpr int kActionIconSize = 10, kActionIconMargin = 5;

/// The next entry slides under the pointer, where the second click of a double click would remove it too.
constexpr uint64_t kDoubleClickMilliseconds = 400;
uint64_t gNextRemovalTime = 0;

}  // namespace

CIconTextButton::CIconTextButton(CView& parent) : CTitledButton(parent), actionIcon_(CView::Create(Content())) {
  actionIcon_.SetSize(kActionIconSize, kActionIconSize);
}

void CIconTextButton::ApplyProperties(PropertyList properties) {
  CTitledButton::ApplyProperties(properties);
  for (const WIDGET_PROPERTY& property : properties) {
    if (property.id == Prop::AutoHeight) Title().GetView().SetAutoHeight(property.Flag());
    if (property.id == Prop::ActionIconIndex) actionIndex_ = property.As<uint16_t>();
    if (property.id == Prop::ActionIconIndexHover) actionHoverIndex_ = property.As<uint16_t>();
  }
}

void CIconTextButton::SetTitle(std::u16string_view text) {
  CTitledButton::SetTitle(text);
  actionIcon_.SetPosition(Content().GetWidth() - kActionIconSize - kActionIconMargin,
                          Content().GetHeight() / 2 - kActionIconSize / 2);
}

void CIconTextButton::UpdateStateAppearance() {
  constexpr uint8_t kActivePathAlpha = 100;
  const Appearance appearance = CurrentAppearance();
  const bool faint = OnActivePathOnly(appearance);
  if (faint) {
    ShowActivePath(style_.text[Appearance::Focused]);
  } else {
    ShowAppearance(appearance, appearance == Appearance::HoverFocused ? Appearance::Hover : appearance);
  }
  GetContentView()->SetAlpha(faint ? kActivePathAlpha : kit::kOpaque);
  ShowActionIcon();
}

void CIconTextButton::ShowActionIcon() {
  if (actionIndex_ == 0 || actionHoverIndex_ == 0) return;
  if (!hovered_ || !IsEnabled()) return actionIcon_.SetImageVisible(false);
  actionIcon_.ShowImage(
      {overActionIcon_ ? actionHoverIndex_ : actionIndex_, style_.icons[Appearance::Hover].indexed.file});
}

void CIconTextButton::Request(EntryRequest request) {
  const auto pin = KeepAlive();
  if (IsEnabled()) Report({EventCode::Activated, static_cast<uint64_t>(request)});
  UpdateStateAppearance();
}

bool CIconTextButton::HandleAction(Action action) {
  if (action == Action::Activate) return true;
  // X does what Delete does, as the favourites' help says.
  if (action == Action::Letter && ToUpper(App().key.Key.UnicodeChar) == u'X') {
    Request(EntryRequest::Remove);
    return true;
  }
  switch (App().key.Key.ScanCode) {
    case SCAN_F4: Request(EntryRequest::Open); return true;
    case SCAN_DELETE: Request(EntryRequest::Remove); return true;
    default: return CControl::HandleAction(action);
  }
}

bool CIconTextButton::InRemoveZone(const PointerEvent& event) const {
  constexpr int kZoneWidth = 23;
  const kit::PixelRect zone{GetView().GetWidth() - kZoneWidth, 0, GetView().GetWidth(), GetView().GetHeight()};
  return zone.Moved(1, 1).Contains({event.x, event.y});
}

bool CIconTextButton::OverActionIcon(const PointerEvent& event) const {
  const auto zone = kit::PixelRect::At(Content().GetWidth() - kActionIconMargin - kActionIconSize,
                                       Content().GetHeight() / 2 - kActionIconMargin, kActionIconSize,
                                       kActionIconSize + kActionIconMargin);
  return zone.Moved(Content().GetX() + 1, Content().GetY() + 1).Contains({event.x, event.y});
}

void CIconTextButton::OnClick(const PointerEvent& event) {
  const uint64_t now = NowInMilliseconds();
  if (!InRemoveZone(event) || now < gNextRemovalTime) return;
  gNextRemovalTime = now + kDoubleClickMilliseconds;
  Request(EntryRequest::Remove);
}

void CIconTextButton::OnDoubleClick(const PointerEvent& event) {
  if (!InRemoveZone(event)) Request(EntryRequest::Open);
}

void CIconTextButton::OnPointerEnter(const PointerEvent& event) {
  overActionIcon_ = OverActionIcon(event);
  CTitledButton::OnPointerEnter(event);
  ShowActionIcon();
}

}  // namespace ui
