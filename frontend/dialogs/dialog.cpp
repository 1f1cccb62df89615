#include "frontend/dialogs/dialog.h"

namespace frontend {
namespace {

constexpr PAGE_WIDGET_RECORD kFrame[] = {
    WrapPage(DialogKey::Root).Overlay().OnDismiss(ReturnToPreviousPage),
    Image(DialogKey::Veil),
    Image(DialogKey::Band),
    Label(DialogKey::Title),
};

constexpr int kBandTop = 229;

constexpr auto FrameStyles(int bandHeight, int left, int width, int okLeft) {
  constexpr int kButtonGap = 10, kButtonMargin = 20;
  const int buttonTop = kBandTop + bandHeight - theme::kButtonHeight - kButtonMargin;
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

constexpr auto kStandardStyles = FrameStyles(350, kDialogLeft, kDialogWidth, 520);
constexpr auto kTallStyles = FrameStyles(410, 256, 512, 498);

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

void SetDialogText(ITEM_NODE& dialog, std::u16string_view text) {
  SetItemValue(ItemAt(dialog, DialogKey::Text), std::u16string(text));
}

}  // namespace frontend
