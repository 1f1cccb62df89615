// The controls whose value, if they have one, is not edited in place.
#pragma once

#include "engine/forms/textui/page_control.h"

namespace engine {

/// A line that can be selected, and does nothing then.
class LabelCtrl : public PageControl {
 public:
  using PageControl::PageControl;

 protected:
  void Paint() override;
  [[nodiscard]] EFI_STATUS OnInput(const Input& input) final;
  [[nodiscard]] virtual EFI_STATUS Activate() { return EFI_SUCCESS; }
};

/// Loads one default store into its page.
class ResetButtonCtrl : public LabelCtrl {
 public:
  using LabelCtrl::LabelCtrl;

 private:
  [[nodiscard]] EFI_STATUS Activate() override;
};

/// Sends its configuration string, and calls its driver.
class ActionCtrl : public LabelCtrl {
 public:
  using LabelCtrl::LabelCtrl;

 private:
  [[nodiscard]] EFI_STATUS Activate() override;
  [[nodiscard]] EFI_STATUS OnRefresh() override;
};

/// The link to another page, or a special control's action.
class SubmenuCtrl : public LabelCtrl {
 public:
  using LabelCtrl::LabelCtrl;

 private:
  void Paint() override;
  [[nodiscard]] EFI_STATUS Activate() override;
};

/// A statement that never takes the focus.
class StatementCtrl : public PageControl {
 public:
  using PageControl::PageControl;

  [[nodiscard]] EFI_STATUS SetFocus(bool) final { return EFI_UNSUPPORTED; }
};

/// A heading, or with no text an empty line.
class SubtitleCtrl : public StatementCtrl {
 public:
  using StatementCtrl::StatementCtrl;

 private:
  void Paint() override;
};

/// A prompt with a second text beside it.
class TextCtrl : public StatementCtrl {
 public:
  using StatementCtrl::StatementCtrl;

  int GetControlHeight(const Area& frame) override;

 private:
  void Paint() override;
  std::u16string SecondText() const;
};

}  // namespace engine
