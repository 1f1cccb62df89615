#include "frontend/pages/advanced/advanced_mode.h"

#include <deque>

#include "engine/core/boot/boot_flow.h"
#include "engine/forms/callbacks.h"
#include "frontend/board_settings.h"
#include "frontend/exit_actions.h"
#include "frontend/items/page_stack.h"
#include "frontend/pages/advanced/frame.h"
#include "frontend/pages/advanced/page_tree.h"
#include "frontend/pages/advanced/rows.h"
#include "frontend/pages/favourites/favourite_list.h"
#include "frontend/questions/question_items.h"
#include "frontend/questions/special_lists.h"
#include "platform/algorithm.h"
#include "ui/application.h"
#include "ui/containers/page_container.h"

namespace frontend {
namespace {

using engine::PAGE_RECORD;
using engine::PageIndex;

/// Knows a row again after its page was rebuilt.
struct RowIdentity {
  EFI_QUESTION_ID question;
  EFI_STRING_ID prompt;
  uint64_t element = 0;

  bool operator==(const RowIdentity&) const = default;
};

/// Built on the first visit, and kept.
struct BuiltPage {
  PageIndex index;
  ITEM_NODE* content;
  /// The form that the page showed when it was built.
  EFI_HII_HANDLE handle;
  EFI_FORM_ID formId;
  bool stale = true;
  std::optional<RowIdentity> focus = {};

  ITEM_NODE& Rows() const { return *content->children.front(); }
};

struct Tab {
  PageIndex top;
  /// Where the user last was under this tab.
  PageIndex current;
  ITEM_NODE* button;
};

struct AdvancedMode {
  ItemRef frame;
  std::vector<Tab> tabs;
  std::deque<BuiltPage> pages;
  PageIndex tab = engine::kNoPage, page = engine::kNoPage;
  /// How many links the user has followed from the favourites tab; the pages on that way stay under it.
  size_t favouritesDepth = 0;
};

AdvancedMode gMode;

BuiltPage* FindBuiltPage(PageIndex index) { return FindBy(gMode.pages, &BuiltPage::index, index); }
Tab* FindAdvancedTab(PageIndex top) { return FindBy(gMode.tabs, &Tab::top, top); }

bool InFavourites() {
  const PAGE_RECORD* favourites = FindPageRecordById(BoardForm::Favourites);
  return favourites && favourites->index == gMode.tab;
}

RowIdentity IdentityOf(const ITEM_NODE& row) {
  return {row.descriptor.control->questionId, row.descriptor.control->prompt, row.Parameter()};
}

ControlValue BuildPagePath(ITEM_NODE&) {
  const PAGE_RECORD* page = LivePage(gMode.page);
  if (!page) return {};
  std::vector<const PAGE_RECORD*> pages = Ancestry(*page);
  if (InFavourites()) {
    pages.resize(std::min(pages.size(), gMode.favouritesDepth));
    if (const PAGE_RECORD* favourites = LivePage(gMode.tab)) pages.push_back(favourites);
  }
  std::u16string path;
  for (auto step = pages.rbegin(); step != pages.rend(); ++step) path += (path.empty() ? u"" : u"\\") + TitleOf(**step);
  return path;
}

void BuildAdvancedPageItems(BuiltPage& built, const PAGE_RECORD& page) {
  ITEM_NODE& rows = built.Rows();
  RemoveChildItems(rows);
  if (ParentOf(page)) BuildSubPageHeader(rows, BuildPagePath, OnAdvancedEscape);
  const bool isFavourites = &page == FindPageRecordById(BoardForm::Favourites);
  for (engine::CONTROL_RECORD* control : isFavourites ? FavouriteControls() : page.controls) {
    AppendControlRows(rows, *control);
  }
  built.stale = false;
}

/// A form that its driver rebuilt with more or fewer rows comes back as another page, with the focus where it was.
std::optional<RowIdentity> FocusOfEarlierEdition(const PAGE_RECORD& page) {
  const BuiltPage* earlier = FindIf(gMode.pages, [&](const BuiltPage& built) {
    const PAGE_RECORD* now = engine::GetPageRecord(built.index);
    const bool moved = !now || now->handle != built.handle || now->formId != built.formId;
    return moved && built.handle == page.handle && built.formId == page.formId;
  });
  return earlier ? earlier->focus : std::nullopt;
}

BuiltPage& BuiltPageFor(const PAGE_RECORD& page) {
  BuiltPage* built = FindBuiltPage(page.index);
  if (built && (built->handle != page.handle || built->formId != page.formId)) {
    *built = {built->index, built->content, page.handle, page.formId, true, FocusOfEarlierEdition(page)};
  }
  if (!built) {
    ITEM_NODE& content =
        AppendChildItem(ItemAt(*gMode.frame, FrameKey::PageArea), Page(FrameKey::Content), AdvancedFrameStyles());
    AppendChildItem(content, VerticalList(FrameKey::RowList), AdvancedFrameStyles());
    built = &gMode.pages.emplace_back(
        BuiltPage{page.index, &content, page.handle, page.formId, true, FocusOfEarlierEdition(page)});
  }
  // A list may have changed at any time.
  const bool hasList = FindIf(page.controls, [](const auto* control) { return IsSpecialList(*control); });
  if (built->stale || hasList) BuildAdvancedPageItems(*built, page);
  return *built;
}

/// On the row that had it, else on the first setting, else on the first text that can be read, else on the way
/// back, else on the tab.
void RestoreFocus(const BuiltPage& built) {
  const auto* row = FindIf(built.Rows().children, [&](const ItemRef& row) {
    return row->descriptor.control && IdentityOf(*row) == built.focus;
  });
  if (row && FocusItem(**row)) return;
  // A text takes the focus only for its help; a page that begins with texts is opened to be set.
  for (const bool texts : {false, true}) {
    for (const ItemRef& setting : built.Rows().children) {
      const engine::CONTROL_RECORD* control = setting->descriptor.control;
      if (control && control->Is(engine::ControlType::Text) == texts && FocusItem(*setting)) return;
    }
  }
  if (FocusItem(built.Rows())) return;
  if (const Tab* tab = FindAdvancedTab(gMode.tab)) FocusItem(*tab->button);
}

/// Rather than in the frame around the pages.
bool IsOnPage(const ITEM_NODE& item) {
  const ITEM_NODE& pages = ItemAt(*gMode.frame, FrameKey::PageArea);
  for (const ITEM_NODE* at = &item; at; at = at->parent) {
    if (at == &pages) return true;
  }
  return false;
}

void MarkCurrentTab() {
  ui::CView* bar = ItemAt(*gMode.frame, FrameKey::TabBar).view;
  const Tab* tab = FindAdvancedTab(gMode.tab);
  if (!bar || !tab) return;
  bar->SetActiveChild(tab->button->view);
  bar->UpdateActivePath();
}

ui::CPageContainer* ContainerOf(PageIndex page) {
  const BuiltPage* built = FindBuiltPage(page);
  return built ? built->content->WidgetAs<ui::CPageContainer>() : nullptr;
}

void StopPageTransitions() {
  for (const BuiltPage& built : gMode.pages) {
    if (auto* container = ContainerOf(built.index)) container->EndTransition();
  }
}

void PlayPageTransitions(PageIndex from, PageIndex to) {
  if (auto* leaving = ContainerOf(from)) {
    leaving->SetFade(true);
    leaving->PlayTransition();
  }
  if (auto* coming = ContainerOf(to)) coming->PlayTransition();
}

void ShowPage(const PAGE_RECORD& page, PageIndex underTab) {
  StopPageTransitions();
  if (const BuiltPage* before = FindBuiltPage(gMode.page); before && gMode.page != page.index) {
    SetItemState(*before->content, ItemState::Hidden);
  }
  gMode.page = page.index;
  gMode.tab = underTab;
  if (Tab* tab = FindAdvancedTab(underTab)) tab->current = page.index;
  // Its drivers hear of the visit before it is drawn, and may take the user elsewhere.
  engine::VisitForm(page.index);
  if (gMode.page != page.index) return;

  const BuiltPage& built = BuiltPageFor(page);
  built.content->descriptor.state = ItemState::Normal;
  RaiseRefresh(*built.content, Refresh::State);
  RefreshItems(*built.content);
  SetItemValue(ItemAt(*gMode.frame, FrameKey::HelpLine), u"");
  MarkCurrentTab();
  RestoreFocus(built);
}

/// Under the tab to which the page belongs.
void ShowAtHome(const PAGE_RECORD& page) {
  const PageIndex top = Ancestry(page).back()->index;
  ShowPage(page, FindAdvancedTab(top) ? top : gMode.tab);
}

/// The link that the user followed from the favourites may be gone after an edit, so their tab starts over.
void ReturnToEditedFavourites(Tab& tab) {
  const BuiltPage* list = FindBuiltPage(tab.top);
  if (!list || !list->stale || LivePage(tab.top) != FindPageRecordById(BoardForm::Favourites)) return;
  tab.current = tab.top;
  gMode.favouritesDepth = 0;
}

void OnAdvancedTabClick(ITEM_NODE& button) {
  Tab* tab = FindAdvancedTab(button.Parameter<PageIndex>());
  if (!tab) return;
  ReturnToEditedFavourites(*tab);
  const PAGE_RECORD* page = LivePage(tab->current) ? LivePage(tab->current) : LivePage(tab->top);
  if (!page) return;
  const PageIndex before = gMode.page;
  ShowPage(*page, tab->top);
  if (before != page->index && IsTabTransitionEnabled()) PlayPageTransitions(before, page->index);
}

void BuildAdvancedTabBar() {
  const std::vector<const PAGE_RECORD*> pages = TopLevelPages();
  const auto isTabOf = [](const PAGE_RECORD* page, const Tab& tab) { return page->index == tab.top; };
  if (std::equal(pages.begin(), pages.end(), gMode.tabs.begin(), gMode.tabs.end(), isTabOf)) return;

  const auto title = [](ITEM_NODE& button) -> ControlValue {
    const PAGE_RECORD* page = LivePage(button.Parameter<PageIndex>());
    return page ? TitleOf(*page) : button.descriptor.value;
  };
  ITEM_NODE& bar = ItemAt(*gMode.frame, FrameKey::TabBar);
  RemoveChildItems(bar);
  gMode.tabs.clear();
  for (const PAGE_RECORD* page : pages) {
    const auto row = Button(FrameKey::Tab).For(page->index).Shows(title).OnActivate(OnAdvancedTabClick);
    gMode.tabs.push_back({page->index, page->index, &AppendChildItem(bar, row, AdvancedFrameStyles())});
  }
  RefreshItems(bar);
  MarkCurrentTab();
}

/// False on a page at the top.
bool GoBack() {
  const PAGE_RECORD* page = engine::GetPageRecord(gMode.page);
  const PAGE_RECORD* parent = page ? ParentOf(*page) : nullptr;
  if (InFavourites() && gMode.favouritesDepth != 0) {
    if (--gMode.favouritesDepth == 0 || !parent) parent = LivePage(gMode.tab);
    if (parent && parent->index == gMode.tab) gMode.favouritesDepth = 0;
  }
  if (parent) ShowPage(*parent, gMode.tab);
  return parent != nullptr;
}

void InitAdvancedMode() {
  gMode.frame = BuildAdvancedModeFrame();
  BuildAdvancedTabBar();
}

}  // namespace

const Feature kAdvancedMode{.start = InitAdvancedMode, .stop = [] { gMode = {}; }};

void ShowAdvancedMode() {
  // The other pages change settings and orders too.
  const PAGE_RECORD* page = LivePage(gMode.page);
  BuiltPage* built = page ? &BuiltPageFor(*page) : nullptr;
  const auto focus = built ? built->focus : std::nullopt;
  SetCurrentPage(*gMode.frame);
  MarkCurrentTab();
  // A button of the frame keeps the focus; the page's own way back is no choice of the user's.
  if (!built || (FocusedItem() && !IsOnPage(*FocusedItem()))) return;
  built->focus = focus;
  RestoreFocus(*built);
}

void SelectAdvancedStartPage() {
  const PAGE_RECORD* page = LivePage(std::exchange(engine::SetupEntryPage, std::nullopt).value_or(engine::kNoPage));
  if (!page) page = FindPageRecordById(BoardForm::Main);
  if (!page && !gMode.tabs.empty()) page = LivePage(gMode.tabs.front().top);
  if (page) ShowAtHome(*page);
}

bool IsAdvancedModeShown() { return gMode.frame && ShownPage() == gMode.frame.get(); }

void GiveFocusBackToPage() {
  const ITEM_NODE* focused = FocusedItem();
  const BuiltPage* built = FindBuiltPage(gMode.page);
  const bool clicked = ui::App().MouseDispatcher().IsClicking();
  if (clicked && IsAdvancedModeShown() && built && focused && !IsOnPage(*focused)) RestoreFocus(*built);
}

PageIndex CurrentAdvancedPageIndex() { return gMode.page; }

void SwitchAdvancedPage(PageIndex index, EFI_QUESTION_ID question) {
  const PAGE_RECORD* page = LivePage(index);
  if (!page || !gMode.frame) return;
  if (const engine::CONTROL_RECORD* control =
          question != 0 ? engine::FindControlByQuestionId(index, question) : nullptr)
    BuiltPageFor(*page).focus = RowIdentity{control->questionId, control->prompt};
  if (!InFavourites()) return ShowAtHome(*page);
  if (index != gMode.page) ++gMode.favouritesDepth;
  ShowPage(*page, gMode.tab);
}

void JumpToControl(const engine::CONTROL_RECORD& control) {
  const PAGE_RECORD* page = LivePage(control.page);
  if (!page) return;
  ShowAdvancedMode();
  BuiltPageFor(*page).focus = RowIdentity{control.questionId, control.prompt};
  ShowAtHome(*page);
}

void GoToParentPage() {
  if (gMode.frame && !GoBack()) ConfirmLeaveToFrontPage();
}

void LeaveFormSet(EFI_HII_HANDLE handle) {
  const auto inFormSet = [handle] {
    const PAGE_RECORD* page = LivePage(gMode.page);
    return page && page->handle == handle;
  };
  if (!gMode.frame || !inFormSet()) return;
  if (InFavourites()) {
    while (inFormSet() && GoBack()) {
    }
    return;
  }
  const PAGE_RECORD* page = LivePage(gMode.page);
  while (page && page->handle == handle && ParentOf(*page)) page = ParentOf(*page);
  if (page && page->handle != handle) ShowPage(*page, gMode.tab);
}

/// The first page of the formset that the request names, or of the first formset of its handles.
engine::PAGE_RECORD* FindSentTopPage(std::span<const EFI_HII_HANDLE> handles, const std::optional<EFI_GUID>& formSet) {
  for (const EFI_HII_HANDLE handle : handles) {
    for (engine::PAGE_RECORD& page : engine::Model().pages) {
      const engine::PAGE_RECORD* parent = engine::GetPageRecord(page.parent);
      const bool top = !parent || parent->handle != handle || FormSetOf(*parent).guid != FormSetOf(page).guid;
      if (page.handle == handle && top && (!formSet || FormSetOf(page).guid == *formSet)) return &page;
    }
  }
  return nullptr;
}

EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles, const std::optional<EFI_GUID>& formSet) {
  engine::PAGE_RECORD* top = FindSentTopPage(handles, formSet);
  if (!top || !gMode.frame) return EFI_NOT_FOUND;
  // Forms that were published before they were sent are listed with the dynamic pages until now.
  top->flags.dynamic = false;
  top->flags.noTab = true;
  top->parent = gMode.page;
  RebindAdvancedPages();
  const EFI_HII_HANDLE handle = top->handle;
  ShowPage(*top, gMode.tab);
  const auto shown = [handle] {
    const PAGE_RECORD* page = LivePage(gMode.page);
    return page && page->handle == handle;
  };
  // The way back, a tab or the driver's own request leaves them.
  while (shown() && !ui::App().quit) ui::App().RunTurn();
  return EFI_SUCCESS;
}

void RefreshAdvancedPage() {
  const BuiltPage* built = FindBuiltPage(gMode.page);
  if (!built) return;
  RefreshItems(*built->content);
  const ITEM_NODE* focused = FocusedItem();
  if (IsAdvancedModeShown() && focused && !IsUsable(*focused)) RestoreFocus(*built);
}

void RebuildAdvancedPage(PageIndex index) {
  BuiltPage* built = FindBuiltPage(index);
  const PAGE_RECORD* page = LivePage(index);
  if (!built) return;
  built->stale = true;
  if (!page || index != gMode.page) return;
  const ui::Weak<ITEM_NODE> focus = FocusedItem();
  ShowPage(*page, gMode.tab);
  // Only an item outside the page outlives this, such as a button of the top bar.
  if (focus && !focus->descriptor.control && focus->record.key != FrameKey::Tab) FocusItem(*focus);
}

void OnAdvancedPageRemoved(const PAGE_RECORD& page) {
  BuiltPage* built = FindBuiltPage(page.index);
  if (!built) return;
  RemoveChildItems(built->Rows());
  built->stale = true;
}

void RebindAdvancedPages() {
  if (!gMode.frame) return;
  BuildAdvancedTabBar();
  for (BuiltPage& built : gMode.pages) built.stale = true;
  RebuildAdvancedPage(gMode.page);
}

void OnRowFocus(ITEM_NODE& row, ui::ControlEvent& event) {
  const bool entering = IsEntering(event);
  SetItemValue(ItemAt(*gMode.frame, FrameKey::HelpLine), entering ? HelpOf(*row.descriptor.control) : u"");
  if (BuiltPage* built = FindBuiltPage(gMode.page); built && entering) built->focus = IdentityOf(row);
}

void OnAdvancedEscape() { GoToParentPage(); }

void OnAdvancedTick() {
  const BuiltPage* built = FindBuiltPage(gMode.page);
  if (built && ui::PageTransitionIdle && RefreshTimedItems(built->Rows())) RefreshAdvancedPage();
}

}  // namespace frontend
