// The way by which the user came to a page, for going back.
#pragma once

#include "engine/forms/model.h"

namespace engine {

/// Pages are remembered by handle and form, so the way stays right when a formset is parsed again.
class PageHistory {
 public:
  /// The page from which `page` was entered, if the model still has it.
  std::optional<PageIndex> FindPreviousPage(PageIndex page) const;

  /// Going to a page that is already on the way cuts the way back to it.
  void RecordPageNavigation(PageIndex from, PageIndex to);

 private:
  struct PAGE_HISTORY_ENTRY {
    EFI_HII_HANDLE handle;
    EFI_FORM_ID formId;

    bool Names(const PAGE_RECORD& page) const { return page.handle == handle && page.formId == formId; }
  };

  std::optional<size_t> PositionOf(PageIndex page) const;

  std::vector<PAGE_HISTORY_ENTRY> way_;
  PageIndex start_ = kRootPage;
};

}  // namespace engine
