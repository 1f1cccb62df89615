// Dialogs with a row of cards: the first press on a card picks it, and a second one, or Next, acts on it.
#pragma once

#include "frontend/dialogs/dialog.h"

namespace update {

enum class ChoiceKey { Mark };

void PressChoiceCard(frontend::ITEM_NODE& card, void (*action)());
void PressNext(frontend::ITEM_NODE& button);

/// A card's handler.
template <void (*Action)()>
void PressChoice(frontend::ITEM_NODE& card) {
  PressChoiceCard(card, Action);
}

/// The bar under the card that is picked.
inline constexpr auto kChoiceMark = frontend::Image(ChoiceKey::Mark);
inline constexpr auto kNextButton = frontend::Button(frontend::DialogKey::Ok, Str::Next).OnActivate(PressNext);

/// The styles of one card of `count`, and of its icon. The icon's row comes first, so that it lies under the card,
/// which is translucent and takes the clicks.
constexpr auto ChoiceCard(frontend::ItemKey card, frontend::ItemKey icon, uint16_t picture, int position, int count) {
  using namespace frontend;
  constexpr int kGap = 2 * theme::kGrid, kTop = 376, kHeight = 80, kIconSize = 40;
  const int width = (kDialogWidth - (count - 1) * kGap) / count;
  const int left = kDialogLeft + position * (width + kGap);
  return Styles(
      Style(icon, Box(left + kGap, kTop + (kHeight - kIconSize) / 2, kIconSize, kIconSize), Picture(picture),
            style::kKeepShape),
      Style(card, Box(left, kTop, width, kHeight), style::kControlText, ActiveText(theme::kText), style::kMiddle,
            Set(Prop::TextX, kIconSize + 2 * kGap), Pictures(Img::Card, Img::CardHover, Img::CardFocused)));
}

/// Opens the dialog, with nothing picked. Escape runs `leave`.
void ShowChoiceDialog(SetupString title, frontend::PageTable rows, frontend::StyleTable styles,
                      frontend::ItemHandler leave = frontend::ReturnToPreviousPage);

}  // namespace update
