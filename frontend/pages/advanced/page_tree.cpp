/*
 * Narrows the engine's page records to those that count as pages of their own and follows the
 * links between them. LivePage is the filter behind both the way up, through ParentOf and
 * Ancestry, and the list of tabs.
 */
#include "frontend/pages/advanced/page_tree.h"

#include "frontend/pages/advanced/advanced_mode.h"
#include "platform/algorithm.h"

namespace frontend {
namespace {

using engine::PAGE_RECORD;

/// Only the board's own formset gives its forms special meanings; a driver's form of the same id is a form like any.
bool IsBoardForm(const PAGE_RECORD* page, BoardFormId form) {
  return page && page->formId == HiiId(form) && engine::FormSetOf(*page).guid == kMainFormSetGuid;
}

bool IsTabGroup(const PAGE_RECORD* page) { return IsBoardForm(page, BoardForm::TabGroup); }

}  // namespace

// The root, the board's tab group and its counters form have records too, but count as no page
// here.
const PAGE_RECORD* LivePage(engine::PageIndex index) {
  const PAGE_RECORD* page = engine::GetPageRecord(index);
  if (!page || !page->handle || page->index == engine::kRootPage) return nullptr;
  return IsTabGroup(page) || IsBoardForm(page, BoardForm::Counters) ? nullptr : page;
}

const PAGE_RECORD* ParentOf(const PAGE_RECORD& page) {
  // A page that names itself as its parent is at the top.
  return page.parent == page.index ? nullptr : LivePage(page.parent);
}

std::vector<const PAGE_RECORD*> Ancestry(const PAGE_RECORD& page) {
  std::vector<const PAGE_RECORD*> pages;
  // Links that run from A to B and back to A give A, B and then stop.
  for (const PAGE_RECORD* next = &page; next && !Contains(pages, next); next = ParentOf(*next)) pages.push_back(next);
  return pages;
}

PAGE_RECORD* FindPageRecordById(BoardFormId form) {
  return engine::FindPageByFormSetAndFormId(kMainFormSetGuid, HiiId(form));
}

std::vector<const PAGE_RECORD*> TopLevelPages() {
  std::vector<const PAGE_RECORD*> tabs;
  for (const PAGE_RECORD& page : engine::Model().pages) {
    // Asks for the raw record, since LivePage answers null for the very tab group that is looked
    // for. The pages below that group thus become tabs like those directly below the root.
    const bool atTheTop = page.parent == engine::kRootPage || IsTabGroup(engine::GetPageRecord(page.parent));
    if (atTheTop && LivePage(page.index) && !page.flags.noTab) tabs.push_back(&page);
  }
  return tabs;
}

}  // namespace frontend
