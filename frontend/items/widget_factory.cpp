#include "frontend/items/widget_factory.h"

#include "platform/algorithm.h"
#include "ui/containers/drag_flow_container.h"
#include "ui/containers/drag_list_container.h"
#include "ui/containers/flow_container.h"
#include "ui/containers/horizontal_list_container.h"
#include "ui/containers/page_container.h"
#include "ui/containers/slide_panel_container.h"
#include "ui/containers/tree_node_container.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/controls/button.h"
#include "ui/controls/clock_display.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/dial_gauge.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/fan_curve_chart.h"
#include "ui/controls/fan_curve_graph.h"
#include "ui/controls/icon_text_button.h"
#include "ui/controls/image.h"
#include "ui/controls/image_controls.h"
#include "ui/controls/label.h"
#include "ui/controls/level_bar.h"
#include "ui/controls/option_entry.h"
#include "ui/controls/option_list.h"
#include "ui/controls/picker.h"
#include "ui/controls/separator.h"
#include "ui/controls/switch.h"
#include "ui/screen.h"

namespace frontend {
namespace {

using namespace ui;  // NOLINT(google-build-using-namespace)

template <typename Control>
CView& MakeControl(CView& parent) {
  return Make<Control>(parent).GetView();
}

CView& MakeScreenView(CView& parent) {
  CView& view = CView::Create(parent);
  const kit::PixelRect& screen = CScreen::GetInstance().Bounds();
  view.SetSize(screen.right, screen.bottom);
  return view;
}

struct Maker {
  WidgetType type;
  CView& (*make)(CView& parent);
};

constexpr Maker kMakers[] = {
    {WidgetType::Label, MakeControl<CLabel>},
    {WidgetType::Button, MakeControl<CButton>},
    {WidgetType::Switch, MakeControl<CSwitch>},
    {WidgetType::OptionList, MakeControl<COptionList>},
    {WidgetType::StateImage, MakeControl<CStateImage>},
    {WidgetType::EditBox, MakeControl<CEditBox>},
    {WidgetType::ScreenView, MakeScreenView},
    {WidgetType::ComboBox, MakeControl<CComboBox>},
    {WidgetType::DialGauge, MakeControl<CDialGauge>},
    {WidgetType::DatePicker, MakeControl<CDatePicker>},
    {WidgetType::TimePicker, MakeControl<CTimePicker>},
    {WidgetType::LevelBar, MakeControl<CLevelBar>},
    {WidgetType::FocusableOptionEntry, MakeControl<CFocusableOptionEntry>},
    {WidgetType::Clock, MakeControl<CClockDisplay>},
    {WidgetType::FanCurveGraph, MakeControl<CFanCurveGraph>},
    {WidgetType::TitledImage, MakeControl<CTitledImage>},
    {WidgetType::Separator, MakeControl<CSeparator>},
    {WidgetType::Image, MakeControl<CImage>},
    {WidgetType::AnimatedImage, MakeControl<CAnimatedImage>},
    {WidgetType::ImageButton, MakeControl<CImageButton>},
    {WidgetType::IconTextButton, MakeControl<CIconTextButton>},
    {WidgetType::Page, MakeControl<CPageContainer>},
    {WidgetType::VerticalList, MakeControl<CVerticalListContainer>},
    {WidgetType::HorizontalList, MakeControl<CHorizontalListContainer>},
    {WidgetType::Flow, MakeControl<CFlowContainer>},
    {WidgetType::SlidePanel, MakeControl<CSlidePanelContainer>},
    {WidgetType::DragFlow, MakeControl<CDragFlowContainer>},
    {WidgetType::DragList, MakeControl<CDragListContainer>},
    {WidgetType::TreeNode, MakeControl<CTreeNodeContainer>},
    {WidgetType::FanCurveChart, MakeControl<CFanCurveChart>},
    {WidgetType::WrapPage, MakeControl<CWrapPageContainer>},
    {WidgetType::SetupPage, MakeControl<CNorvSetupPageContainer>},
};

}  // namespace

CView* CreateWidgetForItem(WidgetType type, CView& parent) {
  const Maker* maker = FindBy(kMakers, &Maker::type, type);
  return maker ? &maker->make(parent) : nullptr;
}

}  // namespace frontend
