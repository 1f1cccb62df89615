// The type ids of the widget factory, which the page tables name.
#pragma once

#include <cstdint>

namespace ui {

/// What the widget factory makes for a row of a page table.
enum class WidgetType : uint32_t {
  None = 0,
  Label = 1001,                 ///< `CLabel`
  Button = 1002,                ///< `CButton`
  Switch = 1003,                ///< `CSwitch`
  OptionList = 1004,            ///< `COptionList`
  StateImage = 1005,            ///< `CStateImage`
  EditBox = 1006,               ///< `CEditBox`
  ScreenView = 1007,            ///< A plain `CView` as large as the screen.
  ComboBox = 1008,              ///< `CComboBox`
  DialGauge = 1009,             ///< `CDialGauge`
  DatePicker = 1010,            ///< `CDatePicker`
  TimePicker = 1011,            ///< `CTimePicker`
  LevelBar = 1012,              ///< `CLevelBar`
  FocusableOptionEntry = 1013,  ///< `CFocusableOptionEntry`
  Clock = 1015,                 ///< `CClockDisplay`
  FanCurveGraph = 1016,         ///< `CFanCurveGraph`
  TitledImage = 1017,           ///< `CTitledImage`
  Separator = 1018,             ///< `CSeparator`
  Image = 1019,                 ///< `CImage`
  AnimatedImage = 1020,         ///< `CAnimatedImage`
  ImageButton = 1021,           ///< `CImageButton`
  IconTextButton = 1022,        ///< `CIconTextButton`
  Page = 2001,                  ///< `CPageContainer`
  VerticalList = 2002,          ///< `CVerticalListContainer`
  HorizontalList = 2003,        ///< `CHorizontalListContainer`
  Flow = 2004,                  ///< `CFlowContainer`
  SlidePanel = 2005,            ///< `CSlidePanelContainer`
  DragFlow = 2006,              ///< `CDragFlowContainer`
  DragList = 2007,              ///< `CDragListContainer`
  TreeNode = 2008,              ///< `CTreeNodeContainer`
  FanCurveChart = 2009,         ///< `CFanCurveChart`
  WrapPage = 2010,              ///< `CWrapPageContainer`
  SetupPage = 2011,             ///< `CNorvSetupPageContainer`
};

constexpr bool IsPage(WidgetType type) {
  return type == WidgetType::Page || type == WidgetType::WrapPage || type == WidgetType::SetupPage;
}

}  // namespace ui
