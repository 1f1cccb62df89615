#include "frontend/pages/faq_card.h"

#include "frontend/items/shared_styles.h"

namespace frontend {
namespace {

enum class Key { Card, Sheet, Picture, Hint };

constexpr PAGE_WIDGET_RECORD kFaqCard[] = {
    Page(Key::Card),
    Image(Key::Sheet).In(Key::Card),
    Image(Key::Picture).In(Key::Card),
    Label(Key::Hint, Str::FaqHint).In(Key::Card),
};

constexpr auto kFaqStyles =
    Styles(Style(Key::Card, Box(716, 600, 300, 100)), Style(Key::Sheet, Size(300, 100), Picture(Img::FaqCard)),
           Style(Key::Picture, Box(10, 10, 81, 81), Picture(Img::FaqPicture), style::kKeepShape),
           Style(Key::Hint, At(104, 16), Width(184), style::kHelpText));

}  // namespace

void BuildFaqPanel(ITEM_NODE& page) {
  AppendItems(page, kFaqCard, kFaqStyles);
  SetItemState(ItemAt(page, Key::Card), ItemState::Hidden);
}

// A button that loses the focus also reports that the pointer has left.
void OnFaqButton(ITEM_NODE& button, ui::ControlEvent& event) {
  const bool shown = event.code != ui::EventCode::PointerLeft;
  SetItemState(ItemAt(button.Root(), Key::Card), shown ? ItemState::Normal : ItemState::Hidden);
}

}  // namespace frontend
