// Item trees. Every screen is one; each item knows what it shows and has at most one widget.
#pragma once

#include <memory>

#include "engine/forms/model.h"
#include "frontend/items/page_table.h"
#include "ui/controls/control.h"

namespace frontend {

/// The work that an item's widget is waiting for. Each includes the ones before it.
enum class Refresh : uint8_t { None = 0, State = 1, Value = 2, Full = 4, Rebuild = 8 };

/// What an item is bound to.
struct ITEM_DESCRIPTOR {
  // As last given to the widget, or as the user last entered it.
  ControlValue value;
  ItemData data;
  ItemState state = ItemState::Normal;

  /// The statement or question of the forms that the item stands for, if any.
  engine::CONTROL_RECORD* control = nullptr;
  /// The row of one element of a list owns the control that was made for it.
  std::unique_ptr<engine::CONTROL_RECORD> ownControl;
  /// Seconds until the timed refresh reads the control again.
  uint8_t refreshCountdown = 0;
};

/// Whoever holds one keeps the item, and all below it, alive. The last one to go takes the widgets with it.
using ItemRef = ui::Ref<ITEM_NODE>;

class ITEM_NODE : public ui::Watched {
 public:
  static ItemRef Create(const PAGE_WIDGET_RECORD& row) { return ItemRef(new ITEM_NODE(row)); }
  void AddRef() { ++references_; }
  void Release() {
    if (--references_ == 0) delete this;
  }

  /// The row's `For`.
  template <typename Number = uint64_t>
  Number Parameter() const {
    return static_cast<Number>(record.parameter);
  }

  /// The widget as the class that the row's type makes; null while there is none.
  template <typename Control>
  Control* WidgetAs() const {
    return static_cast<Control*>(ui::ControlOf(view));
  }
  ui::CControl* Widget() const { return ui::ControlOf(view); }

  ITEM_NODE& Root();

  PAGE_WIDGET_RECORD record;
  ITEM_DESCRIPTOR descriptor;
  /// Applied when the widget is made. Add to it what a table cannot hold, such as a record.
  std::vector<ui::WIDGET_PROPERTY> properties;

  /// The widget's, which its parent view owns. Null while there is none.
  ui::Weak<ui::CView> view;
  Refresh refresh = Refresh::Full;

  ITEM_NODE* parent = nullptr;
  std::vector<ItemRef> children;

 private:
  explicit ITEM_NODE(const PAGE_WIDGET_RECORD& row) : record(row) {}
  ~ITEM_NODE();

  int references_ = 0;
};

// Building. Widgets come later, when the tree is shown or refreshed.

/// The tree of a page table, whose first row is the root.
ItemRef BuildItemTree(PageTable table, StyleTable styles);
/// Adds a table's rows to `parent`, in which those without an `In` lie.
void AppendItems(ITEM_NODE& parent, PageTable table, StyleTable styles);
ITEM_NODE& AppendChildItem(ITEM_NODE& parent, const PAGE_WIDGET_RECORD& row, StyleTable styles);
/// Adds to the properties of every item of the subtree what `styles` has for its key.
void ApplyStyleAttributes(ITEM_NODE& item, StyleTable styles);

/// Takes the item out of its tree, and its widgets off the screen.
void RemoveItem(ITEM_NODE& item);
void RemoveChildItems(ITEM_NODE& parent);

// Searching: depth first, and never the item itself.

template <typename Test>
ITEM_NODE* FindItem(const ITEM_NODE& item, const Test& test) {
  for (const ItemRef& child : item.children) {
    if (test(*child)) return child.get();
    if (ITEM_NODE* found = FindItem(*child, test)) return found;
  }
  return nullptr;
}

ITEM_NODE* FindItemByKey(const ITEM_NODE& item, ItemKey key);
/// For a key that the page's table is known to have.
ITEM_NODE& ItemAt(const ITEM_NODE& item, ItemKey key);

/// Whether neither the item nor anything around it is hidden or disabled.
bool IsUsable(const ITEM_NODE& item);

// Changing what an item shows. The widget, if there is one, follows at once.

void SetItemValue(ITEM_NODE& item, ControlValue value);
void SetItemData(ITEM_NODE& item, ItemData data);
void SetItemState(ITEM_NODE& item, ItemState state);

/// Reads the texts and sources of a subtree again, and raises the refresh code of each item that has changed.
void UpdateItemTexts(ITEM_NODE& item);
void RaiseRefresh(ITEM_NODE& item, Refresh refresh);
/// Makes the widgets that are missing, and does what the refresh codes ask for. What is hidden has to wait.
void ProcessItemRefresh(ITEM_NODE& item);
/// `UpdateItemTexts` and `ProcessItemRefresh`; all that is needed after adding items, or when their sources changed.
void RefreshItems(ITEM_NODE& item);

/// Destroys the widgets of a subtree.
void DetachItemWidgets(ITEM_NODE& item);

}  // namespace frontend
