#include "update/two_step_choice.h"

#include "engine/core/strings.h"

namespace update {
namespace {

using namespace frontend;

constexpr int kMarkHeight = 4;
constexpr auto kMarkStyles = Styles(Style(ChoiceKey::Mark, Height(kMarkHeight), Fill(theme::kAccent)));

/// What the picked card does. One such dialog is in front at a time, and it is left with nothing picked.
void (*gPicked)() = nullptr;

}  // namespace

void PressChoiceCard(ITEM_NODE& card, void (*action)()) {
  if (std::exchange(gPicked, action) == action) return PressNext(card);

  ITEM_NODE& mark = ItemAt(card.Root(), ChoiceKey::Mark);
  SetItemState(mark, ItemState::Normal);
  mark.view->SetWidth(card.view->GetWidth());
  mark.view->SetPosition(card.view->GetX(), card.view->GetY() + card.view->GetHeight() + kMarkHeight);
}

void PressNext(ITEM_NODE& button) {
  SetItemState(ItemAt(button.Root(), ChoiceKey::Mark), ItemState::Hidden);
  if (const auto action = std::exchange(gPicked, nullptr)) action();
}

void ShowChoiceDialog(SetupString title, PageTable rows, StyleTable styles, ItemHandler leave) {
  gPicked = nullptr;
  const ItemRef dialog = BuildDialog(DialogSize::Standard, engine::Text(title), rows, styles);
  dialog->record.dismiss = leave;
  ApplyStyleAttributes(*dialog, kMarkStyles);
  SetItemState(ItemAt(*dialog, ChoiceKey::Mark), ItemState::Hidden);
  ShowItemPage(*dialog);
}

}  // namespace update
