#include "engine/core/post_boxes.h"
#include "engine/core/strings.h"
#include "engine/forms/textui/list_box.h"
#include "platform/algorithm.h"

namespace engine {
namespace {

/// Shows the caller's items in a list box. The list has the hidden ones last, so its indexes are not the caller's.
class PopupMenu {
 public:
  PopupMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help, std::span<POST_MENU_ITEM> items,
            uint16_t& selection)
      : strings_(strings), title_(title), help_(help), items_(items), selection_(selection) {}

  [[nodiscard]] EFI_STATUS Run() {
    Action action;
    // A callback may change the items and their texts, so the list is built afresh after each.
    for (;;) {
      RETURN_IF_ERROR(BuildList());
      const auto picked = Pick(action);
      if (!picked) return EFI_ABORTED;
      const POST_MENU_ITEM& item = items_[*picked];
      if (!item.OnPicked) {
        selection_ = *picked;
        return EFI_SUCCESS;
      }
      uint16_t index = *picked;
      item.OnPicked(item.Context, &*list_, &index, 0);
    }
  }

 private:
  LISTBOX_ITEM EntryOf(const POST_MENU_ITEM& item) const {
    const MenuItemKind kind = item.Text == POST_MENU_ITEM::kHidden ? MenuItemKind::HotKeyOnly : item.Kind;
    return {Text(strings_, item.Text), kind, item.Text == POST_MENU_ITEM::kSeparator, item.HotKey};
  }

  [[nodiscard]] EFI_STATUS BuildList() {
    entries_.clear();
    itemOf_.clear();
    for (const bool hidden : {false, true}) {
      for (uint16_t item = 0; item < items_.size(); ++item) {
        LISTBOX_ITEM entry = EntryOf(items_[item]);
        if (entry.Hidden() != hidden) continue;
        entries_.push_back(std::move(entry));
        itemOf_.push_back(item);
      }
    }
    auto first = IndexOf(itemOf_, selection_);
    if (!first || !entries_[*first].Selectable()) first = IndexIf(entries_, std::mem_fn(&LISTBOX_ITEM::Selectable));
    if (!first) return EFI_UNSUPPORTED;
    list_.emplace(Text(strings_, title_), entries_, Text(strings_, help_)).Select(static_cast<int>(*first));
    return EFI_SUCCESS;
  }

  /// The caller's index of the item that was picked; nothing when the menu was left.
  std::optional<uint16_t> Pick(Action& action) {
    std::optional<uint16_t> picked;
    bool ended = false;
    list_->SetCallback([&](std::optional<int> entry) {
      if (entry) picked = itemOf_[*entry];
      ended = true;
    });
    while (!ended) {
      selection_ = itemOf_[list_->Selection()];
      // A list that cannot be drawn still takes its answer by key.
      (void)list_->Draw();
      FlushScreen();
      const Input input = Input::NextKey(action);
      const auto aborts = [&](const LISTBOX_ITEM& entry) {
        return entry.kind == MenuItemKind::AbortKey && entry.HasHotKey(*input.Key());
      };
      if (FindIf(entries_, aborts)) break;
      // An input that the list refuses changes nothing.
      (void)list_->HandleAction(input);
    }
    selection_ = itemOf_[list_->Selection()];
    list_->SetCallback({});
    return picked;
  }

  EFI_HII_HANDLE strings_;
  EFI_STRING_ID title_, help_;
  std::span<POST_MENU_ITEM> items_;
  uint16_t& selection_;
  std::vector<LISTBOX_ITEM> entries_;
  std::vector<uint16_t> itemOf_;
  std::optional<ListBox> list_;
};

}  // namespace

EFI_STATUS DisplayPopupMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help, POST_MENU_ITEM* items,
                            uint16_t count, uint16_t* selection) {
  if (!items || count == 0 || !selection) return EFI_INVALID_PARAMETER;
  return PopupMenu(strings, title, help, {items, count}, *selection).Run();
}

}  // namespace engine
