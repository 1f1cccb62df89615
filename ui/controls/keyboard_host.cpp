#include "ui/controls/keyboard_host.h"

#include <algorithm>

#include "ui/scale.h"
#include "ui/screen.h"
#include "ui/theme.h"

namespace ui {
namespace {

constexpr Color kFrameColor = 0xFFF08040, kKeysColor = 0xFFEFEFEF;
constexpr int kBorder = 2;
constexpr int kKeyboardToTitle = 5;
/// From the frame's left edge to the title, in design pixels.
constexpr int kTitleInset = 10;

}  // namespace

CKeyboardHost::CKeyboardHost(CView& parent, ON_SCREEN_KEYBOARD_PROTOCOL& keyboard)
    : CControl(parent),
      keyboard_(keyboard),
      keys_(CView::Create(Content())),
      title_(MakeText(Content(), theme::kSoftText, Align::Center, theme::kSmallFont)) {
  GetView().SetBackgroundColor(kFrameColor);
  keys_.SetBackgroundColor(kKeysColor);
  keys_.SetInputEnabled(true);
  keys_.SetImageVisible(true);
  title_.multiLine = false;
  // The bar drags the keyboard, the title too.
  title_.GetView().SetInputEnabled(false);
}

kit::PixelRect CKeyboardHost::KeyboardArea() const {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  keyboard_.GetPosition(&keyboard_, 0, &y, &x);
  keyboard_.GetSize(&keyboard_, &width, &height);
  const auto bounded = [](uint32_t n) {
    return static_cast<int>(std::min<uint32_t>(n, kit::Bitmap::kLongestSide + 1));
  };
  return kit::PixelRect::At(bounded(x), bounded(y), bounded(width), bounded(height));
}

void CKeyboardHost::UpdateFromKeyboard(bool fetch) {
  const kit::PixelRect area = KeyboardArea();
  const int title = area.Height() / kKeyboardToTitle;
  if (!IsDragging()) GetView().SetPosition(area.left - kBorder, area.top - title);
  GetView().SetSize(area.Width() + 2 * kBorder, title + area.Height() + kBorder);
  keys_.SetPosition(kBorder, title);
  keys_.SetSize(area.Width(), area.Height());
  const int inset = ScaleX(kTitleInset);
  title_.GetView().SetPosition(inset, 0);
  title_.GetView().SetSize(std::max(area.Width() + 2 * kBorder - 2 * inset, 0), title);

  const bool resized = !Pixels() || Pixels().Bounds() != area.Moved(-area.left, -area.top);
  if (resized) keys_.SetImage(kit::Bitmap::Allocate(area.Width(), area.Height(), true));
  if (fetch && Pixels()) {
    auto* buffer = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(Pixels().Pixels().data());
    keyboard_.GetPixels(&keyboard_, &buffer);
  }
  keys_.Invalidate();
}

void CKeyboardHost::OnPointerDown(const PointerEvent& event) {
  if (event.hit != &GetView()) return;
  SetTracking(Tracking::Drag);
  CControl::OnPointerDown(event);
}

void CKeyboardHost::OnPointerUp(const PointerEvent& event) {
  CControl::OnPointerUp(event);
  SetTracking(Tracking::None);

  CView& view = GetView();
  const kit::PixelRect& screen = CScreen::GetInstance().Bounds();
  view.SetPosition(std::max(0, std::min(view.GetX(), screen.right - view.GetWidth())),
                   std::max(0, std::min(view.GetY(), screen.bottom - view.GetHeight())));
  keyboard_.SetPosition(&keyboard_, 0, keys_.GetAbsoluteY(), keys_.GetAbsoluteX());
}

}  // namespace ui
