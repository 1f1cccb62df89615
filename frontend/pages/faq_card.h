// The card that appears over the bottom right corner for the "Search on FAQ" button.
#pragma once

#include "frontend/items/item.h"
#include "generated/setup_strings.h"

namespace frontend {

/// Adds the card, hidden, to a page that has a `FaqButton`. It has to be the last thing added, to lie in front.
void BuildFaqPanel(ITEM_NODE& page);

void OnFaqButton(ITEM_NODE& button, ui::ControlEvent& event);

constexpr auto FaqButton(ItemKey key) {
  return Button(key, Str::FaqButton).OnActivate(OnFaqButton).OnHover(OnFaqButton);
}

}  // namespace frontend
