#include "frontend/dialogs/dialog.h"

#include <cmath>

#include "ui/text/fonts.h"
#include "ui/text/text_layout.h"

namespace frontend {
namespace {

constexpr PAGE_WIDGET_RECORD kFrame[] = {
    WrapPage(DialogKey::Root).Overlay().OnDismiss(ReturnToPreviousPage),
    Image(DialogKey::Veil),
    Image(DialogKey::Band),
    Label(DialogKey::Title),
};

constexpr int kBandTop = 229, kStandardHeight = 350, kTallHeight = 410, kTallLeft = 256, kTallWidth = 512;
constexpr int kButtonGap = 10, kButtonMargin = 20;

constexpr int ButtonTop(int bandHeight) { return kBandTop + bandHeight - theme::kButtonHeight - kButtonMargin; }

constexpr auto FrameStyles(int bandHeight, int left, int width, int okLeft) {
  const int buttonTop = ButtonTop(bandHeight);
  return Styles(Style(DialogKey::Root, style::kFullScreen),
                Style(DialogKey::Veil, style::kFullScreen, Fill(theme::kVeil)),
                Style(DialogKey::Band, Box(0, kBandTop, theme::kScreenWidth, bandHeight), Picture(Img::DialogBand)),
                Style(DialogKey::Title, At(left, kBandTop + 24), Width(width), style::kTitle),
                Style(DialogKey::Text, At(left, kDialogTop), Width(width), style::kBodyText,
                      Set(Prop::TextColor, theme::kSoftText)),
                Style(DialogKey::List, style::kOptionList,
                      Box(left - 3, kDialogTop + 32, width + 6, buttonTop - kDialogTop - 52)),
                Style(DialogKey::Ok, At(okLeft, buttonTop), style::kButton),
                Style(DialogKey::Cancel, At(okLeft + theme::kButtonWidth + kButtonGap, buttonTop), style::kButton));
}

constexpr auto kStandardStyles = FrameStyles(kStandardHeight, kDialogLeft, kDialogWidth, 520);
constexpr auto kTallStyles = FrameStyles(kTallHeight, kTallLeft, kTallWidth, 498);

/// The room that the standard band has for a text above its buttons.
constexpr int kStandardTextRoom = ButtonTop(kStandardHeight) - kButtonMargin - kDialogTop;

/// As the body text lays it out; nothing without the font.
std::optional<float> TextHeight(std::u16string_view text) {
  const ui::kit::Font* font = ui::FindFont(std::nullopt, theme::kBodyFont);
  if (!font) return std::nullopt;
  const ui::TEXT_LAYOUT layout{*font, {0, 0, kDialogWidth, theme::kScreenHeight}, theme::kBodyFont + 4.0f};
  return ui::GetLayoutTextHeight(layout, text);
}

}  // namespace

StyleTable DialogStyles(DialogSize size) { return size == DialogSize::Tall ? kTallStyles : kStandardStyles; }

ItemRef BuildDialog(DialogSize size, std::u16string_view title, PageTable rows, StyleTable styles) {
  const StyleTable frameStyles = DialogStyles(size);
  const ItemRef dialog = BuildItemTree(kFrame, frameStyles);
  AppendItems(*dialog, rows, frameStyles);
  ApplyStyleAttributes(*dialog, styles);
  SetItemValue(ItemAt(*dialog, DialogKey::Title), std::u16string(title));
  return dialog;
}

ItemRef BuildTextBox(std::u16string_view title, std::u16string_view text, PageTable rows, StyleTable styles) {
  const auto height = TextHeight(text);
  // With the same margin above the buttons as a list keeps.
  const bool tall = height && *height > static_cast<float>(kStandardTextRoom);
  const ItemRef box = BuildDialog(tall ? DialogSize::Tall : DialogSize::Standard, title, rows, styles);
  if (height && !tall) {
    // The buttons keep twice the room from the text that the band keeps under them.
    const int buttonTop = kDialogTop + static_cast<int>(std::ceil(*height)) + 2 * kButtonMargin;
    const int band = std::min(buttonTop + theme::kButtonHeight + kButtonMargin - kBandTop, kStandardHeight);
    const auto fitted =
        Styles(Style(DialogKey::Band, Height(band)), Style(DialogKey::Ok, Set(Prop::Y, ButtonTop(band))),
               Style(DialogKey::Cancel, Set(Prop::Y, ButtonTop(band))));
    ApplyStyleAttributes(*box, fitted);
  }
  SetDialogText(*box, text);
  return box;
}

void SetDialogText(ITEM_NODE& dialog, std::u16string_view text) {
  SetItemValue(ItemAt(dialog, DialogKey::Text), std::u16string(text));
}

}  // namespace frontend
