// Advanced Mode: the forms as tabs and pages of rows.
#pragma once

#include "frontend/features.h"
#include "frontend/items/item.h"
#include "generated/board_ids.h"

namespace frontend {

extern const Feature kAdvancedMode;

/// Makes Advanced Mode the current page, as it was left.
void ShowAdvancedMode();
/// Has it open on the page that the boot flow asked for, or else on the Main tab.
void SelectAdvancedStartPage();
/// Whether it is the page in front.
bool IsAdvancedModeShown();
/// A button of the frame acts for the page beneath it: when a click has given it the focus, the row that last had it
/// takes it back before the button opens anything, and so has it again when that closes. The keyboard's way to the
/// button stays where it led.
void GiveFocusBackToPage();

/// The live page with that form in the board's own formset, or null.
engine::PAGE_RECORD* FindPageRecordById(BoardFormId form);
/// The pages that are tabs, in their order.
std::vector<const engine::PAGE_RECORD*> TopLevelPages();

engine::PageIndex CurrentAdvancedPageIndex();
/// Shows a page, under the tab that it belongs to, with the focus on the row of a question when one is named. Nothing
/// changes when there is no such page.
void SwitchAdvancedPage(engine::PageIndex page, EFI_QUESTION_ID question = 0);
/// Shows the page that has this control, with the focus on its row.
void JumpToControl(const engine::CONTROL_RECORD& control);
/// For a form that has closed itself; from a tab it asks whether to leave setup.
void GoToParentPage();
/// For a formset that has closed itself: shows the page from which the user reached it. A formset that is a tab stays.
void LeaveFormSet(EFI_HII_HANDLE handle);

/// Shows the top page of forms that a driver sent from its callback, below the page from which it was called, and
/// runs setup until the user or the driver has left them. `EFI_NOT_FOUND` when they have no page.
[[nodiscard]] EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles, const std::optional<EFI_GUID>& formSet);

/// Reads the values and conditions of the page again.
void RefreshAdvancedPage();
/// The page's rows are no longer the right ones. They are built anew at once if it is shown, else when it next is.
void RebuildAdvancedPage(engine::PageIndex page);

// The forms come and go while setup runs.
void OnAdvancedPageRemoved(const engine::PAGE_RECORD& page);
void RebindAdvancedPages();

}  // namespace frontend
