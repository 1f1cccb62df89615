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

inline constexpr int kChoiceIconSize = 56;
inline constexpr auto kIconAbove = frontend::Set(ui::Prop::IconMode, ui::IconMode::Above);

/// The place and the look of one card of `count`.
constexpr auto ChoiceCard(int position, int count) {
  using namespace frontend;
  constexpr int kGap = 2 * theme::kGrid;
  const int width = (kDialogWidth - (count - 1) * kGap) / count;
  return Join(Box(kDialogLeft + position * (width + kGap), 344, width, 144), style::kButtonFace,
              Pictures(Img::Card, Img::CardHover, Img::CardFocused));
}

/// Opens the dialog, with nothing picked.
void ShowChoiceDialog(EFI_STRING_ID title, frontend::PageTable rows, frontend::StyleTable styles);

}  // namespace update
