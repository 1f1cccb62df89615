#include "frontend/pages/favourites/favourites_page.h"

#include "engine/core/strings.h"
#include "frontend/items/page_stack.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/advanced/advanced_mode.h"
#include "frontend/pages/favourites/favourite_list.h"
#include "frontend/pages/favourites/tree_map.h"
#include "frontend/questions/question_items.h"
#include "frontend/session.h"
#include "platform/algorithm.h"
#include "platform/text.h"

namespace frontend {
namespace {

enum class Key {
  Root,
  Ground,
  Logo,
  TreeHeading,
  ListHeading,
  TabPanel,
  Tabs,
  Tab,
  TreePanel,
  Tree,
  Branch,
  Leaf,
  Tools,
  PageUp,
  PageDown,
  ExpandAll,
  CollapseAll,
  ListPanel,
  Favourites,
  Favourite,
  Buttons,
  Recover,
  DeleteAll,
  Exit,
  HelpIcon,
  Help,
};

constexpr int kRowHeight = 23;
constexpr int kListWidth = 372;

constexpr auto kPanel = Fill(theme::kPanel);
constexpr auto kBands =
    Join(Set(Prop::BackgroundFocused, theme::kFocusBand), Set(Prop::BackgroundHover, theme::kHoverBand));
constexpr auto kListButton =
    Join(style::kControlText, ActiveText(theme::kText), style::kMiddle, Margins(theme::kGrid, 0), kBands,
         Set(Prop::BackgroundHoverFocused, theme::kFocusBand));
constexpr auto kTreeRow =
    Join(Size(445, kRowHeight), style::kAutoHeight, Set(Prop::FontSize, theme::kBodyFont), kBands,
         Set(Prop::NodeActionIndex, Img::AddIcon), Set(Prop::NodeActionIndexHover, Img::AddIconActive));
constexpr auto kPageButton = Join(style::kButtonFace, Set(Prop::FontSize, theme::kHelpFont));

constexpr auto kStyles = Styles(
    Style(Key::Root, style::kFullScreen, Navigation(ui::NavigationMode::Panes)), Style(Key::Ground, style::kGround),
    Style(Key::Logo, style::kLogo), Style(Key::TreeHeading, At(14, 78), Width(590), style::kHeading),
    Style(Key::ListHeading, At(624, 78), Width(382), style::kHeading),

    Style(Key::TabPanel, Box(15, 108, 127, 550), kPanel),
    Style(Key::Tabs, Box(2, 2, 123, 546), Set(Prop::TracksActivePath)),
    Style(Key::Tab, Size(123, 32), kListButton, Set(Prop::TextColorActivePath, theme::kAccent)),
    Style(Key::TreePanel, Box(143, 108, 469, 516), kPanel), Style(Key::Tree, Box(5, 2, 459, 512)),
    Style(Key::Leaf, kTreeRow),
    Style(Key::Branch, kTreeRow, Set(Prop::Expandable), Set(Prop::CollapsedIndex, Img::BranchClosed),
          Set(Prop::ExpandedIndex, Img::BranchOpen)),
    Style(Key::Tools, Box(143, 626, 469, 32), Fill(theme::kPanel), Navigation(ui::NavigationMode::RowClosed)),
    Style(Key::PageUp, Box(9, 4, 24, 24), Pictures(Img::PageUpIcon, Img::PageUpIconActive, Img::PageUpIconActive),
          style::kKeepShape),
    Style(Key::PageDown, Box(48, 4, 24, 24),
          Pictures(Img::PageDownIcon, Img::PageDownIconActive, Img::PageDownIconActive), style::kKeepShape),
    Style(Key::ExpandAll, At(90, 3), style::kBarButton, Icon(Img::AddIcon, Img::AddIconActive)),
    Style(Key::CollapseAll, At(90, 3), style::kBarButton, Icon(Img::FoldIcon, Img::FoldIconActive)),

    Style(Key::ListPanel, Box(624, 108, 382, 390), kPanel), Style(Key::Favourites, Box(5, 2, kListWidth, 386)),
    Style(Key::Favourite, Size(362, kRowHeight), kListButton, Set(Prop::ActionIconIndex, Img::RemoveIcon),
          Set(Prop::ActionIconIndexHover, Img::RemoveIconActive)),
    Style(Key::HelpIcon, Box(623, 510, 26, 26), Picture(Img::HelpIcon), style::kKeepShape),
    Style(Key::Help, Box(657, 512, 349, 106), Text(theme::kHelpFont, theme::kSoftText)),
    Style(Key::Buttons, Box(623, 624, 384, 35), Navigation(ui::NavigationMode::RowClosed)),
    Style(Key::Recover, Box(0, 0, 126, 35), kPageButton), Style(Key::DeleteAll, Box(129, 0, 126, 35), kPageButton),
    Style(Key::Exit, Box(258, 0, 126, 35), kPageButton));

ITEM_NODE& Part(Key key) { return ItemAt(*ShownPage(), key); }

ControlValue Prompt(ITEM_NODE& item) { return PromptOf(*item.descriptor.control); }

void OnFavouriteEntry(ITEM_NODE& entry, ui::ControlEvent& event) {
  const engine::CONTROL_RECORD& control = *entry.descriptor.control;
  if (static_cast<ui::EntryRequest>(ui::NumberOf(event.value)) == ui::EntryRequest::Open) return JumpToControl(control);

  const std::vector<ItemRef>& entries = entry.parent->children;
  const size_t position = *IndexIf(entries, [&](const ItemRef& other) { return other.get() == &entry; });
  RemoveFavourite(control);
  RemoveItem(entry);
  FocusItem(entries.empty() ? *ShownPage() : *entries[std::max<size_t>(position, 1) - 1]);
}

void AppendFavouriteEntry(ITEM_NODE& list, engine::CONTROL_RECORD& control) {
  const auto row =
      Widget(WidgetType::IconTextButton, Key::Favourite, ValueKind::Text).Shows(Prompt).OnActivate(OnFavouriteEntry);
  AppendChildItem(list, row, kStyles).descriptor.control = &control;
}

void RebuildFavouriteEntries(ITEM_NODE& page) {
  ITEM_NODE& list = ItemAt(page, Key::Favourites);
  RemoveChildItems(list);
  for (engine::CONTROL_RECORD* control : FavouriteControls()) AppendFavouriteEntry(list, *control);
  RefreshItems(list);
}

template <void (*kChange)()>
void ChangeList(ITEM_NODE& button) {
  kChange();
  RebuildFavouriteEntries(button.Root());
}

void OnTreeMapRow(ITEM_NODE& row) {
  if (!AddFavourite(*row.descriptor.control)) return;
  ITEM_NODE& list = Part(Key::Favourites);
  AppendFavouriteEntry(list, *row.descriptor.control);
  RefreshItems(list);
  list.Widget()->HandleAction(ui::Action::RefreshLastItem);
}

/// X and Delete take the setting of a row of the tree off the list, as "+" puts it on: the help offers both there.
void OnFavouritesKey() {
  const EFI_INPUT_KEY key = LastKey().Key;
  const ITEM_NODE* row = FocusedItem();
  const bool removes = key.ScanCode == SCAN_DELETE || (key.ScanCode == SCAN_NULL && ToUpper(key.UnicodeChar) == u'X');
  if (!removes || !row || (row->record.key != Key::Leaf && row->record.key != Key::Branch)) return;
  ITEM_NODE& list = Part(Key::Favourites);
  const engine::CONTROL_RECORD* control = row->descriptor.control;
  if (ITEM_NODE* entry = FindItem(list, [&](const ITEM_NODE& each) { return each.descriptor.control == control; })) {
    RemoveFavourite(*control);
    RemoveItem(*entry);
    RefreshItems(list);
  }
}

void ShowRowHelp(ITEM_NODE& row) { SetItemValue(Part(Key::Help), HelpOf(*row.descriptor.control)); }
void ShowInstructions() { SetItemValue(Part(Key::Help), engine::Text(Str::TreeMapInstructions)); }

void AppendTreeRows(ITEM_NODE& parent, const std::vector<TreeMapRow>& rows) {
  for (const TreeMapRow& row : rows) {
    const auto record = Widget(WidgetType::TreeNode, row.children.empty() ? Key::Leaf : Key::Branch, ValueKind::Text);
    ITEM_NODE& item =
        AppendChildItem(parent, record.Shows(Prompt).OnFocus(ShowRowHelp).OnActivate(OnTreeMapRow), kStyles);
    item.descriptor.control = row.control;
    AppendTreeRows(item, row.children);
  }
}

/// Of the two buttons, the one for what can be done next is shown.
void SetAllExpanded(bool expanded) {
  const ITEM_NODE& tree = Part(Key::Tree);
  tree.Widget()->GetContentView()->BroadcastEvent(expanded ? ui::ViewEvent::Expand : ui::ViewEvent::Collapse);
  tree.Widget()->GetContentView()->SetPosition(0, 0);
  SetItemState(Part(Key::ExpandAll), expanded ? ItemState::Hidden : ItemState::Normal);
  SetItemState(Part(Key::CollapseAll), expanded ? ItemState::Normal : ItemState::Hidden);
}

void ToggleExpandAll(ITEM_NODE& button) {
  const bool expand = button.record.key == Key::ExpandAll;
  SetAllExpanded(expand);
  FocusItem(Part(expand ? Key::CollapseAll : Key::ExpandAll));
}

template <ui::Action kAction>
void TurnTreeMapPage() {
  const ITEM_NODE& tree = Part(Key::Tree);
  ui::CView* row = tree.view->FindActiveLeaf();
  if (!row && !tree.children.empty()) row = tree.children.front()->view;
  if (row) row->HandleAction(kAction);
}

void ShowTreeMapPage(ITEM_NODE& tab) {
  ITEM_NODE& tree = Part(Key::Tree);
  RemoveChildItems(tree);
  if (const auto* page = FindPageRecordById(tab.Parameter<BoardFormId>())) AppendTreeRows(tree, BuildTreeMap(*page));
  RefreshItems(tree);
  SetAllExpanded(false);
  FocusItem(tab);
  FocusItem(tree);
}

constexpr PAGE_WIDGET_RECORD kPage[] = {
    // No hot key works here.
    Page(Key::Root).OnDismiss(ReturnToPreviousPage).OnKey(OnFavouritesKey),
    Image(Key::Ground),
    Image(Key::Logo).OnlyIf(ShowsBrandLogo),
    Label(Key::TreeHeading, Str::TreeMapHeading),
    Label(Key::ListHeading, Str::FavouritesHeading),
    Image(Key::HelpIcon),
    Label(Key::Help),

    Page(Key::TabPanel),
    VerticalList(Key::Tabs).In(Key::TabPanel),
    Page(Key::TreePanel),
    VerticalList(Key::Tree).In(Key::TreePanel),
    Page(Key::Tools),
    Button(Key::PageUp).In(Key::Tools).OnActivate(TurnTreeMapPage<ui::Action::PageUp>),
    Button(Key::PageDown).In(Key::Tools).OnActivate(TurnTreeMapPage<ui::Action::PageDown>),
    Button(Key::ExpandAll, Str::ExpandAll).In(Key::Tools).OnActivate(ToggleExpandAll),
    Button(Key::CollapseAll, Str::CollapseAll).In(Key::Tools).OnActivate(ToggleExpandAll),

    Page(Key::ListPanel),
    VerticalList(Key::Favourites).In(Key::ListPanel),
    Page(Key::Buttons),
    Button(Key::Recover, Str::RecoverFavourites).In(Key::Buttons).OnActivate(ChangeList<RecoverDefaultFavourites>),
    Button(Key::DeleteAll, Str::DeleteAllFavourites).In(Key::Buttons).OnActivate(ChangeList<DeleteAllFavourites>),
    Button(Key::Exit, Str::ExitWithEscape).In(Key::Buttons).OnActivate(ReturnToPreviousPage),
};

}  // namespace

void ShowFavouritesPage() {
  const ItemRef page = BuildItemTree(kPage, kStyles);
  ITEM_NODE& tabs = ItemAt(*page, Key::Tabs);
  for (const engine::PAGE_RECORD* top : TreeMapTabs()) {
    const auto tab = Button(Key::Tab).For(top->formId).OnActivate(ShowTreeMapPage).OnFocus(ShowInstructions);
    SetItemValue(AppendChildItem(tabs, tab, kStyles), TitleOf(*top));
  }
  RebuildFavouriteEntries(*page);
  ShowItemPage(*page);
  if (ITEM_NODE* main =
          FindItem(tabs, [](const ITEM_NODE& tab) { return tab.Parameter<BoardFormId>() == BoardForm::Main; }))
    ShowTreeMapPage(*main);
  ShowInstructions();
}

}  // namespace frontend
