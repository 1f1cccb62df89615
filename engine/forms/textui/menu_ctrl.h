#pragma once

#include "engine/forms/textui/page_control.h"

namespace engine {

/// The strip of tabs, one for each top page.
class MenuCtrl : public Control {
 public:
  /// The current tab is that of `page`, or of the top page under which it lies.
  MenuCtrl(PageIndex page, ControlHost& host);

  [[nodiscard]] EFI_STATUS SetFocus(bool focused) override;
  [[nodiscard]] EFI_STATUS Draw() override;
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;

 private:
  /// With a blank at either end.
  std::u16string LabelOf(size_t tab) const;
  /// The tabs are cut into screenfuls; this is the tab after the one that starts at `first`.
  size_t EndOfScreen(size_t first) const;

  ControlHost& host_;
  std::vector<PageIndex> tabs_;
  size_t current_ = 0;
  bool inSubpage_ = false;
};

}  // namespace engine
