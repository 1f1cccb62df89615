#pragma once

#include "engine/forms/textui/page_control.h"

namespace engine {

enum class FrameType { Controls = 0, TitleBar = 1, Help = 2, NavigationHelp = 3, MenuBar = 4, Footer = 5 };

struct FRAME_LAYOUT {
  FrameType type;
  Area area;
  ColorPair colors;
};

/// The frames of a page for the screen's layout, in the order in which they are drawn and offered input.
std::span<const FRAME_LAYOUT> FrameLayouts();

/// A part of the screen with controls one below the other, of which it shows a run and scrolls the rest.
class Frame : public Object {
 public:
  Frame(const FRAME_LAYOUT& layout, PageIndex page) : layout_(layout), page_(page) {}

  const FRAME_LAYOUT& Layout() const { return layout_; }

  /// Adds the control of the record's type; `EFI_UNSUPPORTED` for a type that has none.
  [[nodiscard]] EFI_STATUS AddControl(CONTROL_RECORD& record, ControlHost& host);
  /// Adds the one control that fills the frame.
  template <typename Kind>
  Kind& Fill(std::unique_ptr<Kind> control) {
    Kind& added = *control;
    FillWith(std::move(control));
    return added;
  }

  Control* FocusedControl() const { return focus_ == kNone ? nullptr : controls_[focus_].get(); }
  bool Editing() const { return FocusedControl() && FocusedControl()->Editing(); }
  /// Goes back to the top, and to the first control that takes the focus.
  void Reset();
  /// Scrolls to the question and gives it the focus, if it is there and takes it.
  void FocusQuestion(EFI_QUESTION_ID question);

  [[nodiscard]] EFI_STATUS Draw() override;
  [[nodiscard]] EFI_STATUS HandleAction(const Input& input) override;

 private:
  static constexpr int kNone = -1;
  enum Direction : int { Up = -1, Down = 1 };

  void FillWith(std::unique_ptr<Control> control);
  int Count() const { return static_cast<int>(controls_.size()); }
  bool InRun(int index) const { return index >= first_ && index <= last_; }

  /// Finds out which controls are visible now, and how high.
  void Measure();
  int HeightOf(int begin, int end) const;
  /// The first visible control from `index` on.
  int NearestVisible(int index, Direction direction) const;
  /// The far end of the run that fits into the frame from `edge` on.
  int GetVisibleListRange(int edge, Direction direction) const;
  void ShowRun(int edge, Direction direction);
  void DrawScrollPosition() const;

  bool SetFocusIndex(int index);
  /// Gives the focus to the first control of the run, from `index` on, that takes it.
  bool FocusInRun(int index, Direction direction);
  void DropFocus();
  [[nodiscard]] EFI_STATUS MoveFocus(Direction direction);
  [[nodiscard]] EFI_STATUS TurnPage(Direction direction);
  [[nodiscard]] EFI_STATUS Navigate(ActionCode code);

  FRAME_LAYOUT layout_;
  PageIndex page_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<int> heights_;  ///< 0 for a hidden control.
  int focus_ = kNone;
  int first_ = 0, last_ = kNone;
};

}  // namespace engine
