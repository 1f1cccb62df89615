// Every control in every state, on one picture: screens/gallery.png in the build folder.
#include "tests/controls/test_page.h"
#include "ui/containers/slide_panel_container.h"
#include "ui/controls/clock_display.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/dial_gauge.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/icon_text_button.h"
#include "ui/controls/image.h"
#include "ui/controls/image_controls.h"
#include "ui/controls/level_bar.h"
#include "ui/controls/picker.h"
#include "ui/controls/separator.h"
#include "ui/controls/switch.h"

namespace ui {
namespace {

// Lays out one row for each kind of control, with a caption at the left and one copy for each
// appearance. The position of the current row is kept here, so rows must be added from top to
// bottom.
class Gallery : public TestPage {
 protected:
  // Captions end at x 138, just before the first column. Five columns of 176 end at 1020.
  static constexpr int kFirstColumn = 140, kColumnWidth = 176;

  // Writes at the current row without moving on, so several captions can share one row.
  void Caption(int x, std::u16string text) {
    Bind(Put<CLabel>(Box(x, y_, 130, 30) + kText +
                     Properties{{Prop::TextColor, theme::kCaption}, {Prop::TextAlignY, Placement::Center}}),
         ValueKind::Text, std::move(text));
  }

  /// `focusShows` expects the focused control to look unlike the normal one.
  template <typename Control>
  void Show(std::u16string name, kit::PixelPoint size, const Properties& look, bool focusShows,
            ValueKind kind = ValueKind::None, const ControlValue& value = {}, const ItemData& data = {}) {
    // Moves down by the height of the previous row and stores the height of this one. From 0 and
    // 34 the first control lands at y 34; if it is 24 high, its row takes 30 + 6 = 36 and the next
    // starts at 70.
    y_ += std::exchange(height_, std::max(size.y, 30) + 6);
    Caption(8, name);
    for (const Appearance appearance : kAppearances) {
      // The number of the appearance picks the column, so the captions at the top have to be in
      // the same order.
      auto& control =
          Put<Control>(Box(kFirstColumn + kColumnWidth * static_cast<int>(appearance), y_, size.x, size.y) + look);
      Bind(control, kind, value, data);
      if (appearance == Appearance::Disabled) control.SetState(ControlState::Disabled);
      // Calls the handlers directly instead of moving the real focus or pointer, since just one
      // control could have those at a time.
      if (appearance == Appearance::Focused || appearance == Appearance::HoverFocused) control.OnFocusIn();
      if (appearance == Appearance::Hover || appearance == Appearance::HoverFocused) control.OnPointerEnter({});
    }
    Wait(100);
    // Compares with a cell of plain ground colour. The mask removes the alpha byte, which the
    // pixels read back do not carry.
    EXPECT_NE(Cell(0), std::vector<uint32_t>(Cell(0).size(), theme::kGround & 0xFFFFFF)) << "blank at y " << y_;
    // Column 0 is the normal copy and column 1 the focused one.
    EXPECT_EQ(Cell(0) != Cell(1), focusShows) << "at y " << y_;
  }

  // Reads one cell of the current row, line by line, including the gap below the control. It uses
  // the stored row height, so it is valid only after the row has been set up.
  std::vector<uint32_t> Cell(int column) const {
    std::vector<uint32_t> pixels;
    for (int i = 0; i < kColumnWidth * height_; ++i)
      pixels.push_back(gDisplay.At(kFirstColumn + column * kColumnWidth + i % kColumnWidth, y_ + i / kColumnWidth));
    return pixels;
  }

  // The starting height of 34 leaves room for the column titles above the first control.
  int y_ = 0, height_ = 34;
};

TEST_F(Gallery, ShowsEveryControlInEveryState) {
  using enum CONTROL_VALUE_KIND;
  // Parks the cursor in the caption column, away from the cells that are read back.
  CScreen::GetInstance().cursorView->SetPosition(8, 0);
  // Starts one column too far left, because the loop adds the column width before each caption:
  // -36 becomes 140.
  int x = kFirstColumn - kColumnWidth;
  for (const auto* state : {u"Normal", u"Focused", u"Disabled", u"Hover", u"Hover, focused"})
    Caption(x += kColumnWidth, state);

  // Shared by both icon rows, which differ in the icon mode and the height.
  const Properties icon = {{Prop::IconSize, 18},
                           {Prop::IconIndex, Img::FanIcon},
                           {Prop::IconIndexFocused, Img::FanIconActive},
                           {Prop::IconIndexHover, Img::FanIconActive},
                           {Prop::FitTitle, true},
                           {Prop::WrapWidth, 160}};
  // The hover picture differs from the focused one, so a control that confuses the two states is
  // easy to see.
  const Properties picture = {{Prop::ImageIndex, Img::SearchIcon},
                              {Prop::ImageIndexFocused, Img::SearchIconActive},
                              {Prop::ImageIndexHover, Img::KeysIconActive}};
  Show<CLabel>(u"Label", {160, 24}, kText, true, Text, u"Core \x1B[;42;m1.45 V");
  Show<CButton>(u"Button", {130, 35}, kButtonLook, true, Text, u"Save");
  Show<CButton>(u"Icon left", {160, 26}, kText + icon + Properties{{Prop::IconMode, IconMode::Left}}, true, Text,
                u"Fan control");
  Show<CButton>(u"Icon above", {160, 40}, kText + icon + Properties{{Prop::IconMode, IconMode::Above}}, true, Text,
                u"Fan control");
  Show<CIconTextButton>(
      u"Icon-text button", {160, 24},
      kText + Properties{{Prop::ActionIconIndex, Img::Missing}, {Prop::ActionIconIndexHover, Img::Missing}}, true, Text,
      u"Favourite");
  // The two switch rows also cover both values, 1 here and 0 in the next.
  Show<CSwitch>(u"Switch", {112, 34}, kSwitchLook, true, Boolean, 1U);
  Show<CSwitch>(u"Fan switch", {112, 34}, kSwitchLook + Properties{{Prop::SwitchTitles, SwitchTitles::PwmDc}}, true,
                Boolean, 0U);
  Show<CComboBox>(u"Combo box", {160, 34}, kComboLook, true, Option, 1U, NumberedOptions(3));
  // The third option carries its colours inside the text, and only the part after the last comma
  // is meant to be read.
  Show<COptionList>(u"Option list", {160, 74}, kText + kListLook, true, Option, 1U,
                    OptionSet{{u"Auto", u"Manual", u"[:C,05,FFFF0000,FF000080,Alert"}});
  Show<CEditBox>(u"Edit box", {160, 34}, kFieldLook, true, Uint16, 4800U, NumericRange{0, 9999, 1});
  Show<CEditBox>(u"Masked box", {160, 34}, kFieldLook, true, MaskedText, u"secret", LengthRange{0, 20});
  Show<CClockDisplay>(u"Clock", {170, 36}, kText + Properties{{Prop::IconIndex, Img::ClockButton}}, true);
  Show<CLevelBar>(u"Level bar", {160, 14},
                  {{Prop::Background, theme::kRule}, {Prop::BackgroundDisabled, theme::kDisabled}}, false, Int64, 60U);
  Show<CSeparator>(u"Separator", {160, 4}, {{Prop::TextColor, theme::kOutline}}, false);
  // Gets the same pictures as the image button below but is expected to look the same when
  // focused, as it does not react to the focus.
  Show<CStateImage>(u"State image", {18, 18}, picture, false);
  Show<CImageButton>(u"Image button", {18, 18}, picture, true);
  Show<CTitledImage>(u"Titled image", {60, 24}, {{Prop::ImageIndex, Img::Button}, {Prop::FontSize, 12}}, false, Text,
                     u"4 GHz");
  Show<CImage>(u"Fan", {31, 31}, {}, false);
  // Failed expectations do not end the test, so the picture is saved even when a row looks wrong.
  gDisplay.SavePng("gallery");
}

// The controls that only a page of a board maker's own would show: screens/gallery_more.png.
TEST_F(Gallery, ShowsThePickersTheGaugeAndTheSlidePanel) {
  using enum CONTROL_VALUE_KIND;
  // The three parts of a picker, its spin arrows, its set button and its cancel button, each have
  // a normal, a hover and a focused picture.
  const Properties picker = kInput + Properties{{Prop::FieldWidth, 60},
                                                {Prop::FieldHeight, 30},
                                                {Prop::SpacingY, 4},
                                                {Prop::UpIndex, Img::SpinUp},
                                                {Prop::UpIndexHover, Img::SpinUpActive},
                                                {Prop::UpIndexFocused, Img::SpinUpActive},
                                                {Prop::DownIndex, Img::SpinDown},
                                                {Prop::DownIndexHover, Img::SpinDownActive},
                                                {Prop::DownIndexFocused, Img::SpinDownActive},
                                                {Prop::SetIndex, Img::Button},
                                                {Prop::SetIndexHover, Img::ButtonHover},
                                                {Prop::SetIndexFocused, Img::ButtonFocused},
                                                {Prop::CancelIndex, Img::Button},
                                                {Prop::CancelIndexHover, Img::ButtonHover},
                                                {Prop::CancelIndexFocused, Img::ButtonFocused}};
  // One value serves both pickers: the first shows its date and the second its time.
  const EFI_TIME leapDay{2024, 2, 29, 23, 59, 55};
  Show<CDatePicker>(u"Date picker", {180, 30}, picker, true, Date, leapDay);
  Show<CTimePicker>(u"Time picker", {180, 30}, picker, true, Time, leapDay);

  // The rows from here on are placed by hand, so the position has to be moved on by hand too.
  y_ += height_ + 6;
  Caption(8, u"Opened");
  for (const int column : {0, 1}) {
    // The cast gives both branches a common type; two different picker classes could not be joined
    // in one conditional expression. The second picker is shifted by a further 20, since the first
    // is 180 wide and a column only 176.
    CPicker& open = column == 0 ? static_cast<CPicker&>(Put<CDatePicker>(Box(kFirstColumn, y_, 180, 30) + picker))
                                : Put<CTimePicker>(Box(kFirstColumn + kColumnWidth + 20, y_, 180, 30) + picker);
    Bind(open, column == 0 ? Date : Time, leapDay);
    Focus(open);
    // Enter opens the picker, and Up then changes a field, so the picture shows it in the middle
    // of an edit.
    Press({kEnter, kUp});
    EXPECT_TRUE(open.IsOpen());
  }
  Wait(100);

  // Leaves room for the opened pickers, which reach below their own boxes.
  y_ += 140;
  Caption(8, u"Dial gauge");
  // The scale covers 270 degrees, from 135 to 405. Angles past 360 are allowed, so the end can
  // stay larger than the start.
  const Properties dial = {{Prop::StartAngle, 135},
                           {Prop::EndAngle, 405},
                           {Prop::FaceIndex, Img::GaugeFace},
                           {Prop::NeedleAIndex, Img::GaugeNeedle}};
  std::vector<CDialGauge*> dials;
  for (const uint64_t value : {0U, 450U, 900U}) {
    // The count is read before the new dial is added, so the dials start at x 140, 360 and 580,
    // and the last ends at 780, left of the slide panel.
    dials.push_back(&Put<CDialGauge>(Box(kFirstColumn + 220 * static_cast<int>(dials.size()), y_, 200, 200) + dial));
    Bind(*dials.back(), Uint16, value);
  }
  Wait(100);
  // The needle moves without leaving a trail: what was redrawn equals a screen drawn anew.
  Bind(*dials[0], Uint16, 300U);
  Turn();
  // Keeps a copy of the screen after the partial redraw, to be compared with the full one.
  const std::vector<uint32_t> redrawn = gDisplay.pixels;
  // Fills the surface with a colour foreign to the page, so that a spot missed by the full redraw
  // cannot pass by keeping its old pixels.
  CScreen::GetInstance().Pixels().Erase(0xFFFF00FF);
  Root().InvalidateBounds();
  Turn();
  EXPECT_TRUE(redrawn == gDisplay.pixels);

  auto& panel = Put<CSlidePanelContainer>(Box(804, y_, 200, 200) + Properties{{Prop::Background, theme::kFocusFill},
                                                                              {Prop::Orientation, 0},
                                                                              {Prop::StartOffset, 10},
                                                                              {Prop::ItemSpacing, 6}});
  // The labels share one starting place and are stacked by the panel.
  for (const char16_t* item : {u"Slide panel", u"opens at its corner", u"and closes to the left"})
    Bind(Add<CLabel>(*panel.GetContentView(), Box(10, 0, 180, 24) + kText), Text, std::u16string(item));
  // The panel ends at x 1004, so this point is 9 from its right edge and 5 from its top, inside
  // the corner that opens it.
  MoveTo({995, y_ + 5});
  Wait(800);
  EXPECT_TRUE(panel.GetContentView()->GetVisible());
  gDisplay.SavePng("gallery_more");
}

}  // namespace
}  // namespace ui
