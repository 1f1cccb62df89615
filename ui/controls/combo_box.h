// The combo box: an option shown in place, the others in a list that drops down.
#pragma once

#include "ui/controls/button.h"
#include "ui/controls/option_list.h"

namespace ui {

/// The current option of an `OptionSet`, with the others in a drop-down list. The value is an index, of kind `Option`.
/// It reports `Activated` with the chosen index and shows that once the owner has bound it. A set whose third option
/// is a bracket record makes it a read-only text.
class CComboBox : public CResponsiveControl {
 public:
  explicit CComboBox(CView& parent);
  ~CComboBox() override;

  void ApplyProperties(PropertyList properties) override;
  void SetItemKind(ItemKind kind) override;
  /// The list keeps the data.
  void SetItemData(ItemData data) override { list_.SetItemData(std::move(data)); }
  void SetValueKind(ValueKind kind) override;
  void BindData(ControlValue value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &title_.GetView(); }
  void UpdateStateAppearance() override;

  bool IsOpen() const { return open_; }
  void OpenDropDown();
  void CloseDropDown();
  COptionList& List() const { return list_; }
  CTextView& Title() const { return title_; }

  bool HandleAction(Action action) override;
  void HandleEvent(ViewEvent) override {}
  void OnClick(const PointerEvent& event) override;
  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void ApplyProperty(const WIDGET_PROPERTY& property);
  void LayOutParts();
  void ShowOption(const OptionSet& set, size_t index);
  void ShowFrameAndButton();
  bool CanChoose() const { return IsEnabled() && !showsRecord_; }
  void ShowList(bool on);
  void Toggle();
  int DropDownY();
  void OnListEvent(const ControlEvent& event);

  CTextView& title_;
  CButton& button_;
  COptionList& list_;
  /// The style's own colours, which a coloured option replaces while it is shown.
  Colors plainText_, plainFill_;
  bool open_ = false, showsRecord_ = false, mayOpenUpward_ = true;
};

}  // namespace ui
