// The option list: the options of a question as rows, such as the combo box's drop-down.
#pragma once

#include "ui/containers/scroll_view.h"
#include "ui/controls/option_entry.h"

namespace ui {

/// The options of an `OptionSet` as rows, ten at a time. The value is an index, of kind `Option`. It reports
/// `Activated` with the chosen index, and `Dismissed`.
class COptionList : public CControl {
 public:
  explicit COptionList(CView& parent);

  void ApplyProperties(PropertyList properties) override;
  /// Takes the colours and the rows' padding from the properties, and nothing else.
  void ApplyListColors(PropertyList properties);
  void SetItemData(ItemData data) override;
  void BindData(ControlValue value) override;
  CView* GetContentView() override { return &rowsView_; }

  size_t RowCount() const { return rows_.size(); }
  COptionEntry& Row(size_t index) const { return *rows_[index]; }
  size_t Highlighted() const { return highlighted_; }
  /// Puts the highlight on the current value and brings that into sight.
  void HighlightValue();
  /// As high as its rows, ten at most, or as many whole ones as fit in `most` pixels: the others scroll.
  void FitHeight(int most = INT_MAX);

  bool HandleAction(Action action) override;
  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent&) override {}
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void SetRowCount(size_t count);
  void FillRow(COptionEntry& row, std::u16string_view option) const;
  size_t VisibleRows() const;

  void ShowHighlight(bool on);
  void MoveHighlight(size_t row);
  void GoTo(size_t row);
  void TurnPage(Direction way);
  void StepValue(Direction way);
  /// Plus and minus: the value of a closed combo box's list, the highlight of any other.
  void Step(Direction way);
  void OnEntryChosen(size_t index);
  void Dismiss();

  CScrollView& scroll_;
  CView& rowsView_;
  std::vector<COptionEntry*> rows_;
  Colors rowText_{}, rowBackground_{};
  int rowPadding_ = 0;
  size_t current_ = 0, highlighted_ = 0;
  /// The height given by the properties, for a list that does not follow its rows.
  std::optional<int> fixedHeight_;
  bool dismissOnOutside_ = false;
};

}  // namespace ui
