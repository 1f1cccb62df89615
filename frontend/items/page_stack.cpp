#include "frontend/items/page_stack.h"

#include "frontend/items/item_events.h"
#include "frontend/on_screen_keyboard.h"
#include "platform/algorithm.h"
#include "ui/application.h"
#include "ui/motion/timer.h"
#include "ui/root_element.h"
#include "ui/screen.h"

namespace frontend {
namespace {

constexpr uint32_t kPageTickPeriod = 10;

struct OpenPage {
  ItemRef root;
  /// Where the focus returns to once the page is uncovered.
  ui::Weak<ITEM_NODE> focus = {};
  /// The variable of the `RunPopup` that waits for this page.
  std::optional<uint64_t>* answer = nullptr;
};

std::vector<OpenPage> gStack;
ui::CViewTimer gPageTimer;

std::optional<size_t> DepthOf(const ITEM_NODE& page) {
  return IndexIf(gStack, [&](const OpenPage& open) { return open.root.get() == &page; });
}

/// The page in front gives up the focus and the pointer. That can commit a field, and so open and close a box.
void LeaveShownPage() {
  if (gStack.empty()) return;
  ui::CApplication& app = ui::App();
  const ui::Weak<ITEM_NODE> focus = FocusedItem();
  HideTooltip();
  app.ReleasePointerCapture();
  app.primaryHeld = false;
  app.ResetPointerHover();
  ui::SetCursorShape(ui::CursorShape::Arrow);
  app.ClearFocus();
  if (focus && !gStack.empty()) gStack.back().focus = focus;
}

/// Leaves the lowest `count` pages open.
void PopTo(size_t count) {
  while (gStack.size() > count) {
    const ItemRef closed = gStack.back().root;
    gStack.pop_back();
    if (closed->view) closed->view->SetVisible(false);
  }
}

/// What lies under an opaque page costs neither memory nor time.
void UpdateVisibility() {
  bool inSight = true;
  for (auto open = gStack.rbegin(); open != gStack.rend(); ++open) {
    ITEM_NODE& page = *open->root;
    if (page.view && page.view->GetVisible() != inSight) page.view->SetVisible(inSight);
    inSight = inSight && page.record.overlay;
  }
}

void CollectFocusables(const ITEM_NODE& item, std::vector<ui::CFocusChain::Entry>& entries) {
  if (item.descriptor.state == ItemState::Hidden) return;
  if (ui::CControl* widget = item.Widget(); widget && item.view->GetInteractive()) {
    entries.push_back({item.view, widget->IsEnabled()});
  }
  for (const ItemRef& child : item.children) CollectFocusables(*child, entries);
}

std::vector<ui::CFocusChain::Entry> FocusablesOf(const ITEM_NODE& page) {
  std::vector<ui::CFocusChain::Entry> entries;
  CollectFocusables(page, entries);
  return entries;
}

void EnterShownPage(ITEM_NODE* focus) {
  const ItemRef page = gStack.back().root;
  const ui::Weak<ITEM_NODE> wanted = focus ? focus : gStack.back().focus.get();
  UpdateItemTexts(*page);
  ProcessItemRefresh(*page);
  UpdateVisibility();
  if (page->view && page->view->GetNextSibling()) page->view->BringToFront();
  KeepKeyboardWithPage(page->record.overlay);
  ui::CScreen::GetInstance().keyFallbackView = page->view;
  gPageTimer.Follow(page->view, kPageTickPeriod);
  SyncFocusChain();
  if (!wanted || !FocusItem(*wanted)) FocusItem(page->record.start ? ItemAt(*page, page->record.start) : *page);
}

bool CanTakeFocus(const ITEM_NODE& item) { return item.view && item.view->GetInteractive() && IsUsable(item); }

}  // namespace

void SetCurrentPage(ITEM_NODE& page, ITEM_NODE* focus) {
  const ItemRef keep(&page);
  if (CurrentPage() == &page) return ShowItemPage(page, focus);
  LeaveShownPage();
  PopTo(0);
  gStack.push_back({keep});
  EnterShownPage(focus);
}

void ShowItemPage(ITEM_NODE& page, ITEM_NODE* focus) {
  const ItemRef keep(&page);
  if (ShownPage() == &page) return EnterShownPage(focus ? focus : FocusedItem());
  LeaveShownPage();
  if (const auto depth = DepthOf(page)) {
    PopTo(*depth + 1);
  } else {
    gStack.push_back({keep});
  }
  EnterShownPage(focus);
}

void ClosePage(ITEM_NODE& page) {
  if (const size_t depth = DepthOf(page).value_or(0); depth != 0) ShowItemPage(*gStack[depth - 1].root);
}

void ReturnToPreviousPage() {
  if (ITEM_NODE* page = ShownPage()) ClosePage(*page);
}

void ReturnToCurrentPage() {
  if (ITEM_NODE* page = CurrentPage()) ShowItemPage(*page);
}

void CloseAllPages() {
  LeaveShownPage();
  PopTo(0);
}

std::optional<uint64_t> RunPopup(ITEM_NODE& page, ITEM_NODE* focus) {
  const ItemRef keep(&page);
  std::optional<uint64_t> answer;
  ShowItemPage(page, focus);
  if (const auto depth = DepthOf(page)) gStack[*depth].answer = &answer;
  while (IsOpen(page) && !ui::App().quit) RunOneTurn();
  if (const auto depth = DepthOf(page)) gStack[*depth].answer = nullptr;
  return answer;
}

void AnswerPopup(uint64_t answer) {
  if (gStack.empty()) return;
  if (gStack.back().answer) *gStack.back().answer = answer;
  if (gStack.size() > 1) return ReturnToPreviousPage();
  CloseAllPages();
}

void RunOneTurn() {
  const ScopedValue singleTurn(ui::ModalSingleTurn, true);
  ui::App().RunModal();
}

void SyncFocusChain() {
  static bool syncing = false;
  if (syncing) return;
  const ScopedValue guard(syncing, true);
  ui::CFocusChain& chain = ui::App().FocusChain();
  // Losing the focus commits a field, which can change the page or open a box: then the page in front is read again.
  constexpr int kMostTries = 4;
  for (int tries = 1;; ++tries) {
    const ITEM_NODE* page = ShownPage();
    if (!page) return;
    const std::vector<ui::CFocusChain::Entry> entries = FocusablesOf(*page);
    ui::CView* focused = chain.Focused();
    const bool stays = !focused || FindIf(entries, [&](const auto& entry) { return focused->IsInside(*entry.view); });
    if (stays || tries == kMostTries) return chain.Assign(entries);
    chain.Unfocus(*focused);
  }
}

ITEM_NODE* CurrentPage() { return gStack.empty() ? nullptr : gStack.front().root.get(); }
ITEM_NODE* ShownPage() { return gStack.empty() ? nullptr : gStack.back().root.get(); }
bool IsOpen(const ITEM_NODE& page) { return DepthOf(page).has_value(); }

bool FocusItem(ITEM_NODE& item) {
  ITEM_NODE* target = CanTakeFocus(item) ? &item : FindItem(item, CanTakeFocus);
  const auto depth = DepthOf(item.Root());
  if (!target || !depth) return false;
  gStack[*depth].focus = target;
  if (!IsInFront(item) || FocusedItem() == target) return true;

  const ui::Weak<ui::CView> view = target->view;
  target->Widget()->RegisterFocusable();
  ui::App().SetFocus(view);
  // Rows find their heights through posted delegates, and only then is there something to scroll to.
  ui::CDelegateQueue::GetInstance().RunPosted();
  if (view && ui::App().FocusChain().Focused() == view) {
    ui::LastFocusedView = view;
    view->BubbleEvent(ui::ViewEvent::KeepFocusInView);
  }
  return true;
}

ITEM_NODE* FocusedItem() {
  const ui::CView* focused = ui::App().FocusChain().Focused();
  if (!focused || gStack.empty()) return nullptr;
  return FindItem(*ShownPage(), [&](const ITEM_NODE& item) { return item.view == focused; });
}

const EFI_KEY_DATA& LastKey() { return ui::App().key; }

}  // namespace frontend
