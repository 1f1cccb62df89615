#include "engine/forms/textui/menu_ctrl.h"

#include "engine/core/strings.h"

namespace engine {
namespace {

/// One column at either end is kept for an arrow.
constexpr int kArrowColumns = 2;

PageIndex TopPageOf(PageIndex index) {
  // Parents can form a cycle.
  for (size_t steps = Model().pages.size(); steps > 0; --steps) {
    const PAGE_RECORD* page = GetPageRecord(index);
    if (!page || page->parent == kRootPage) break;
    index = page->parent;
  }
  return index;
}

}  // namespace

MenuCtrl::MenuCtrl(PageIndex page, ControlHost& host) : host_(host) {
  for (const PAGE_RECORD& record : Model().pages) {
    if (record.handle && record.index != kRootPage && record.parent == kRootPage && !record.flags.noTab)
      tabs_.push_back(record.index);
  }
  const PageIndex top = TopPageOf(page);
  current_ = IndexOf(tabs_, top).value_or(0);
  inSubpage_ = top != page;
  colors_ = Palette().popup;
}

EFI_STATUS MenuCtrl::SetFocus(bool focused) {
  focused_ = focused;
  return EFI_SUCCESS;
}

std::u16string MenuCtrl::LabelOf(size_t tab) const {
  const PAGE_RECORD* page = GetPageRecord(tabs_[tab]);
  return u' ' + Ellipsized(page ? Text(page->handle, page->title) : u"", box_.width - kArrowColumns - 2) + u' ';
}

size_t MenuCtrl::EndOfScreen(size_t first) const {
  size_t end = first + 1;
  for (int used = TextColumns(LabelOf(first)); end < tabs_.size(); ++end) {
    used += TextColumns(LabelOf(end));
    if (used > box_.width - kArrowColumns) break;
  }
  return end;
}

EFI_STATUS MenuCtrl::Draw() {
  BlankArea(box_, colors_);
  MarkAreaDirty(box_);
  if (tabs_.empty()) return EFI_SUCCESS;

  size_t first = 0;
  while (EndOfScreen(first) <= current_) first = EndOfScreen(first);
  const size_t end = EndOfScreen(first);
  int column = box_.column + 1;
  for (size_t tab = first; tab < end; ++tab) {
    const std::u16string label = LabelOf(tab);
    if (tab == current_ || !inSubpage_)
      DrawText(column, box_.row, label, tab == current_ ? Palette().selectedTab : colors_);
    column += TextColumns(label);
  }
  if (!inSubpage_ && first != 0) DrawText(box_.column, box_.row, u"◄", colors_);
  if (!inSubpage_ && end != tabs_.size()) DrawText(box_.LastColumn(), box_.row, u"►", colors_);
  return EFI_SUCCESS;
}

EFI_STATUS MenuCtrl::HandleAction(const Input& input) {
  const ActionCode code = input.KeyCode();
  if ((code != ActionCode::Left && code != ActionCode::Right) || IsPageModal(host_.CurrentPage()))
    return EFI_UNSUPPORTED;
  if (inSubpage_ || tabs_.empty()) return EFI_SUCCESS;
  host_.OnMenuSelected(tabs_[(current_ + (code == ActionCode::Right ? 1 : tabs_.size() - 1)) % tabs_.size()]);
  return EFI_SUCCESS;
}

}  // namespace engine
