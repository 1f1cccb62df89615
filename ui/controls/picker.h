// The pickers for a date and for a time of day.
#pragma once

#include "ui/containers/flow_layout.h"
#include "ui/controls/button.h"

namespace ui {

/// Shows an `EFI_TIME` as a line of text, and on Enter or a click opens three spin fields with Set and Cancel in its
/// place; a click on a field then chooses it. It reports `Tick` with a `PickerNotice`, and `Activated` with the new
/// value for Set or without one for Cancel.
class CPicker : public CControl {
 public:
  void ApplyProperties(PropertyList properties) override;
  void BindData(ControlValue value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &title_.GetView(); }
  void UpdateStateAppearance() override;
  bool IsOpen() const { return popup_.GetVisible(); }

  bool HandleAction(Action action) override;
  void OnClick(const PointerEvent& event) override;
  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  static constexpr size_t kFields = 3;

  CPicker(CView& parent, Color titleColor);

  virtual std::u16string FieldText(const EFI_TIME& time, size_t field) const = 0;
  virtual void StepField(EFI_TIME& time, size_t field, Direction way) const = 0;

 private:
  using Buttons = std::array<CButton*, kFields>;

  CButton& AddButton(std::function<void()> onClick);
  void ApplyProperty(const WIDGET_PROPERTY& property);
  std::array<CView*, kFields> FieldViews() const;

  void NameButtons();
  void OpenPopup();
  void ClosePopup();
  /// The buttons show their pictures only once they have a state.
  void SetButtonsState(ControlState state);
  void FocusField(size_t field);
  void Step(size_t field, Direction way);
  void ShowFields();
  void OnSetClicked();
  void OnCancelClicked();

  CTextView& title_;
  CView& popup_;
  CFlowLayout& layout_;
  Buttons up_{}, down_{};
  std::array<CTextView*, kFields> fields_{};
  CButton *set_ = nullptr, *cancel_ = nullptr;

  /// The value while the fields are open.
  EFI_TIME edited_{};
  size_t field_ = 0;
};

/// Its fields are the day, the month and the year. The day never lies beyond the end of the month.
class CDatePicker final : public CPicker {
 public:
  explicit CDatePicker(CView& parent) : CPicker(parent, kit::kWhite) {}

 private:
  std::u16string FieldText(const EFI_TIME& time, size_t field) const override;
  void StepField(EFI_TIME& time, size_t field, Direction way) const override;
};

class CTimePicker final : public CPicker {
 public:
  explicit CTimePicker(CView& parent);

 private:
  std::u16string FieldText(const EFI_TIME& time, size_t field) const override;
  void StepField(EFI_TIME& time, size_t field, Direction way) const override;
};

}  // namespace ui
