// Which pages are on the screen. The current page (Advanced Mode, the dashboard, the front page) lies at the bottom,
// and editors, dialogs and boxes pile up on it. Each remembers its focus, and closing one returns to the one beneath.
// The stack keeps an open page alive, so a dialog can be built, shown and forgotten.
#pragma once

#include <optional>

#include "frontend/items/item.h"
#include "platform/uefi/console.h"

namespace frontend {

/// Closes every page, and makes this one the current page.
void SetCurrentPage(ITEM_NODE& page, ITEM_NODE* focus = nullptr);

/// Opens a page over the others, or closes those that lie over it; either way it is read anew. The focus goes to
/// `focus`, else to where it last was on that page, else to the first item that can take it.
void ShowItemPage(ITEM_NODE& page, ITEM_NODE* focus = nullptr);

/// Closes the page in front, unless it is the current page.
void ReturnToPreviousPage();
void ReturnToCurrentPage();
/// Closes a page, and those over it, if it is open.
void ClosePage(ITEM_NODE& page);
/// At the end of the run.
void CloseAllPages();

/// Shows a page and returns when it is closed, with the answer if `AnswerPopup` closed it.
std::optional<uint64_t> RunPopup(ITEM_NODE& page, ITEM_NODE* focus = nullptr);
/// Closes the page in front.
void AnswerPopup(uint64_t answer);

/// One turn of the loop, for long work that wants to be seen.
void RunOneTurn();

/// Null before the first page is set.
ITEM_NODE* CurrentPage();
/// The page in front.
ITEM_NODE* ShownPage();
bool IsOpen(const ITEM_NODE& page);
/// Whether the item belongs to the page in front.
inline bool IsInFront(ITEM_NODE& item) { return &item.Root() == ShownPage(); }

/// Gives an item the focus and scrolls it into sight; a container passes it on to the first item in it that can take
/// it. On a page that is covered this happens when it returns. False when there is no such item.
bool FocusItem(ITEM_NODE& item);
/// On the page in front; may be null.
ITEM_NODE* FocusedItem();

/// Makes the focus chain hold what can take the focus on the page in front, in the order of its items, and nothing
/// else. A focused view that is no longer among them loses the focus.
void SyncFocusChain();

/// The key that is being handled.
const EFI_KEY_DATA& LastKey();

}  // namespace frontend
