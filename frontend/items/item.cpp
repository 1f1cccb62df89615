// The shape of item trees; item_widgets.cpp gives them their widgets.
#include "frontend/items/item.h"

#include "platform/debug.h"

namespace frontend {
namespace {

void AddProperties(ITEM_NODE& item, StyleTable styles) {
  const auto added = BuildWidgetProperties(styles, item.record.key);
  item.properties.insert(item.properties.end(), added.begin(), added.end());
}

}  // namespace

ITEM_NODE::~ITEM_NODE() {
  DetachItemWidgets(*this);
  for (const ItemRef& child : children) child->parent = nullptr;
}

ITEM_NODE& ITEM_NODE::Root() { return parent ? parent->Root() : *this; }

ItemRef BuildItemTree(PageTable table, StyleTable styles) {
  const ItemRef root = ITEM_NODE::Create(table.front());
  AddProperties(*root, styles);
  AppendItems(*root, table.subspan(1), styles);
  return root;
}

void AppendItems(ITEM_NODE& parent, PageTable table, StyleTable styles) {
  std::vector<ITEM_NODE*> made = {&parent};
  const auto containerOf = [&](const PAGE_WIDGET_RECORD& row) -> ITEM_NODE* {
    if (!row.parent) return &parent;
    const auto found =
        std::find_if(made.rbegin(), made.rend(), [&](auto* item) { return item->record.key == row.parent; });
    return found != made.rend() ? *found : nullptr;
  };
  for (const PAGE_WIDGET_RECORD& row : table) {
    ITEM_NODE* container = containerOf(row);
    if (container && (!row.present || row.present())) made.push_back(&AppendChildItem(*container, row, styles));
  }
}

ITEM_NODE& AppendChildItem(ITEM_NODE& parent, const PAGE_WIDGET_RECORD& row, StyleTable styles) {
  ITEM_NODE& item = *parent.children.emplace_back(ITEM_NODE::Create(row));
  item.parent = &parent;
  AddProperties(item, styles);
  return item;
}

void ApplyStyleAttributes(ITEM_NODE& item, StyleTable styles) {
  AddProperties(item, styles);
  for (const ItemRef& child : item.children) ApplyStyleAttributes(*child, styles);
}

void RemoveItem(ITEM_NODE& item) {
  const ItemRef keep(&item);
  DetachItemWidgets(item);
  if (ITEM_NODE* parent = std::exchange(item.parent, nullptr)) {
    std::erase_if(parent->children, [&](const ItemRef& child) { return child.get() == &item; });
  }
}

void RemoveChildItems(ITEM_NODE& parent) {
  while (!parent.children.empty()) RemoveItem(*parent.children.back());
}

ITEM_NODE* FindItemByKey(const ITEM_NODE& item, ItemKey key) {
  return FindItem(item, [&](const ITEM_NODE& candidate) { return candidate.record.key == key; });
}

ITEM_NODE& ItemAt(const ITEM_NODE& item, ItemKey key) {
  ITEM_NODE* found = FindItemByKey(item, key);
  ASSERT(found);
  return *found;
}

bool IsUsable(const ITEM_NODE& item) {
  return item.descriptor.state == ItemState::Normal && (!item.parent || IsUsable(*item.parent));
}

}  // namespace frontend
