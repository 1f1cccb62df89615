#include "engine/core/page_history.h"

#include "platform/algorithm.h"

namespace engine {

std::optional<size_t> PageHistory::PositionOf(PageIndex page) const {
  const PAGE_RECORD* record = GetPageRecord(page);
  return IndexIf(way_, [record](const PAGE_HISTORY_ENTRY& entry) { return record && entry.Names(*record); });
}

std::optional<PageIndex> PageHistory::FindPreviousPage(PageIndex page) const {
  const size_t position = PositionOf(page).value_or(0);
  if (position == 0) return std::nullopt;
  for (size_t index = start_; const PAGE_RECORD* record = GetPageRecord(index); ++index) {
    if (way_[position - 1].Names(*record)) return record->index;
  }
  return std::nullopt;
}

void PageHistory::RecordPageNavigation(PageIndex from, PageIndex to) {
  const PAGE_RECORD* record = GetPageRecord(to);
  if (from == to || !record) return;
  if (way_.empty()) start_ = to;
  const auto position = PositionOf(to);
  if (position == 0u || FindPreviousPage(to)) {
    way_.resize(*position + 1);
  } else {
    way_.push_back({record->handle, record->formId});
  }
}

}  // namespace engine
