// Setup in text mode. The product runs the graphical setup, so nothing in it creates this application.
#pragma once

#include "engine/core/page_history.h"
#include "engine/forms/textui/page.h"

namespace engine {

/// All pages of the model, the hot keys and the click zones. Whoever runs it draws it, flushes the screen and hands
/// it the next input, until it wants to exit.
class SetupApp final : public Object, private ControlHost {
 public:
  /// Starts on that page.
  explicit SetupApp(PageIndex first);

  PageIndex CurrentPage() const override { return current_; }
  bool IsPageEditing() const override;
  bool WantsToExit() const { return exit_; }

  [[nodiscard]] EFI_STATUS Draw() override;
  /// Offers the input to the current page, then to the hot keys and the click zones.
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;

 private:
  struct HOT_CLICK_ENTRY {
    Area zone;
    void (SetupApp::*handler)(const Input& click, int line);
  };

  void OnMenuSelected(PageIndex page) override;
  void OnSubmenuSelected(PageIndex page, EFI_QUESTION_ID question) override;
  [[nodiscard]] EFI_STATUS OnValueChanged(const CONTROL_RECORD& control, Bytes value) override;
  [[nodiscard]] EFI_STATUS OnPasswordChanged(const CONTROL_RECORD& control, std::u16string_view password) override;

  /// Null for a page without a live form.
  Page* PageAt(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }
  void BuildPages();
  void TakeInModelChanges();

  /// False when there is no page to go back to.
  bool GoBack();
  void GoToParentPage();
  [[nodiscard]] EFI_STATUS OfferToHotKeys(const Input& input);
  [[nodiscard]] EFI_STATUS OfferToClickZones(const Input& input);
  void ClickControlArea(const Input& click, int line);
  void ClickNavigationHelp(const Input& click, int line);

  std::vector<std::unique_ptr<Page>> pages_;
  PageIndex current_;
  PageHistory history_;
  bool exit_ = false;
};

}  // namespace engine
