// The questions whose value is chosen from options.
#pragma once

#include "engine/forms/options.h"
#include "engine/forms/textui/list_box.h"
#include "engine/forms/textui/page_control.h"

namespace engine {

/// A one-of or a checkbox. Enter opens the list of options; plus and minus step through them.
class PopupSelCtrl : public ValueControl {
 public:
  using ValueControl::ValueControl;

  [[nodiscard]] EFI_STATUS Draw() override { return list_ ? list_->Draw() : ValueControl::Draw(); }
  int GetControlHeight(const Area& frame) override;

 protected:
  void Paint() override;
  [[nodiscard]] EFI_STATUS OnInput(const Input& input) override;

  enum class Repair : bool { No, Yes };
  /// Fetches the options that are on offer now, and finds the cached value among them. Only a control that is
  /// shown puts right a value that no option has.
  virtual void Reload(Repair repair);
  [[nodiscard]] virtual EFI_STATUS OnListInput(const Input& input) { return list_->HandleAction(input); }
  virtual void OnListClosed(std::optional<int> picked);
  [[nodiscard]] virtual EFI_STATUS Step(bool plus);

  std::u16string OptionText(size_t option) const;

  IfrOptions options_;
  size_t current_ = 0;
  std::unique_ptr<ListBox> list_;

 private:
  void OpenList();
  std::optional<size_t> OptionWith(std::optional<uint64_t> value) const;
  void RepairValue();
  uint16_t OrderNeighbour(bool before) const;

  bool listClosed_ = false;
  std::optional<int> picked_;
};

/// An ordered list, with a row for each entry. In its list, plus moves an entry up and minus down.
class OrdListCtrl : public PopupSelCtrl {
 public:
  using PopupSelCtrl::PopupSelCtrl;

  int GetControlHeight(const Area& frame) override;

 private:
  void Paint() override;
  void Reload(Repair) override;
  [[nodiscard]] EFI_STATUS OnListInput(const Input& input) override;
  void OnListClosed(std::optional<int> picked) override;
  [[nodiscard]] EFI_STATUS Step(bool) override { return EFI_UNSUPPORTED; }

  /// Turns dragging the selected entry into plus and minus.
  ActionCode DragCode(const Input& input);

  bool dragging_ = false;
};

}  // namespace engine
