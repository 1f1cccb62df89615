#pragma once

#include <functional>

#include "engine/forms/textui/popup.h"
#include "platform/contracts/post_boxes.h"

namespace engine {

struct LISTBOX_ITEM {
  std::u16string text;
  MenuItemKind kind = MenuItemKind::Normal;
  bool separator = false;
  KeyChord hotKey;

  bool Hidden() const { return kind == MenuItemKind::HotKeyOnly || kind == MenuItemKind::AbortKey; }
  bool Selectable() const { return kind == MenuItemKind::Normal && !separator; }
  bool HasHotKey(const EFI_KEY_DATA& key) const {
    return (hotKey.scanCode != SCAN_NULL || hotKey.character != CHAR_NULL || hotKey.shiftState != 0) &&
           hotKey.Matches(key);
  }
};

/// A popup list from which one entry is picked. Hidden entries must come last.
class ListBox : public Popup {
 public:
  /// Enter or a hot key reports an entry, Escape reports none.
  using Callback = std::function<void(std::optional<int> entry)>;

  /// The options of a question: a plain frame, with paging.
  ListBox(std::u16string title, std::vector<LISTBOX_ITEM> options);
  /// A menu: title and help stand in bands, and entries may have hot keys.
  ListBox(std::u16string title, std::vector<LISTBOX_ITEM> items, std::u16string help);

  void SetCallback(Callback callback) { callback_ = std::move(callback); }
  int Selection() const { return selection_; }
  void Select(int entry) { selection_ = std::clamp(entry, 0, std::max(shownCount_ - 1, 0)); }
  /// The selection moves with its entry. False at either end.
  bool MoveSelectedEntry(int step);
  /// The screen row of the selected entry.
  int SelectedRow() const { return box_.row + 1 + selection_ - firstVisible_; }

  [[nodiscard]] EFI_STATUS Draw() override;
  /// Takes every key.
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;

 private:
  void Measure();
  int VisibleCount() const { return box_.height - 2; }
  bool Scrolls() const { return shownCount_ > VisibleCount(); }
  void BringSelectionIntoView();
  void DrawEntry(int entry, int row) const;
  void Step(int step);
  void PickByHotKey(const EFI_KEY_DATA& key);
  void Report(std::optional<int> entry) const;

  std::vector<LISTBOX_ITEM> items_;
  Callback callback_;
  int shownCount_ = 0;
  int selection_ = 0;
  int firstVisible_ = 0;
};

}  // namespace engine
