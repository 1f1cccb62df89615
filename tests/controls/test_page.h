// A page in setup's look, on which the tests try the controls.
#pragma once

#include <gmock/gmock.h>

#include "generated/images.h"
#include "platform/print.h"
#include "tests/host/host.h"
#include "tests/support/ui/ui_harness.h"
#include "ui/application.h"
#include "ui/containers/flow_container.h"
#include "ui/containers/page_container.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/screen.h"
#include "ui/theme.h"

namespace ui {

using namespace host;  // NOLINT(google-build-using-namespace)
using testing::ElementsAre;
using testing::IsEmpty;

inline const Properties kText = {{Prop::FontSize, theme::kBodyFont},
                                 {Prop::TextColor, theme::kText},
                                 {Prop::TextColorFocused, theme::kAccent},
                                 {Prop::TextColorHover, theme::kWarning},
                                 {Prop::TextColorDisabled, theme::kDisabled}};
inline const Properties kInput = kText + Properties{{Prop::Interactive, true}};
inline const Properties kButtonLook = kText + Properties{{Prop::TextAlign, Placement::Center},
                                                         {Prop::TextAlignY, Placement::Center},
                                                         {Prop::ImageIndex, Img::Button},
                                                         {Prop::ImageIndexHover, Img::ButtonHover},
                                                         {Prop::ImageIndexFocused, Img::ButtonFocused},
                                                         {Prop::ImageIndexHoverFocused, Img::ButtonFocused}};
inline const Properties kFieldLook = kInput + Properties{{Prop::TextAlign, Placement::Center},
                                                         {Prop::TextX, 10},
                                                         {Prop::BorderColor, theme::kOutline},
                                                         {Prop::BorderColorFocused, theme::kAccent}};
inline const Properties kListLook = {{Prop::ListTextColor, theme::kSoftText},
                                     {Prop::ListTextColorFocused, theme::kText},
                                     {Prop::ListBackgroundFocused, theme::kFocusFill}};
inline const Properties kComboLook = kFieldLook + kListLook +
                                     Properties{{Prop::MarginX, 3},
                                                {Prop::DropButtonWidth, 18},
                                                {Prop::DropButtonHeight, 18},
                                                {Prop::ImageFile, theme::kDropButtonFile},
                                                {Prop::ImageFileHover, theme::kDropButtonActiveFile}};
inline const Properties kSwitchLook = kInput + Properties{{Prop::OnIndex, Img::SwitchOn},
                                                          {Prop::OffIndex, Img::SwitchOff},
                                                          {Prop::OnIndexFocused, Img::SwitchOnFocused},
                                                          {Prop::OffIndexFocused, Img::SwitchOffFocused},
                                                          {Prop::OnIndexHover, Img::SwitchOnHover},
                                                          {Prop::OffIndexHover, Img::SwitchOffHover},
                                                          {Prop::OnIndexDisabled, Img::SwitchOnDisabled},
                                                          {Prop::OffIndexDisabled, Img::SwitchOffDisabled}};

inline OptionSet NumberedOptions(int count) {
  OptionSet set;
  for (int i = 0; i < count; ++i) set.options.push_back(Format(u"Option %d", i));
  return set;
}

class TestPage : public testing::Test, public UiHarness {
 protected:
  static constexpr int kRowHeight = 40, kRowsInSight = 11, kListHeight = 456;

  template <typename Control>
  Control& Put(const Properties& properties) {
    return Add<Control>(page_.GetView(), properties);
  }

  CButton& PutButton(CView& parent, std::u16string_view title, const Properties& properties = Box(0, 0, 120, 30)) {
    auto& button = Add<CButton>(parent, kButtonLook + properties);
    button.SetTitle(title);
    return button;
  }

  CVerticalListContainer& PutList() { return Put<CVerticalListContainer>(Box(20, 100, 837, kListHeight)); }

  /// A setting's row: its prompt, then its control.
  template <typename Control>
  Control& PutRow(CVerticalListContainer& list, std::u16string prompt, const Properties& look) {
    auto& row = Add<CFlowContainer>(*list.GetContentView(), {{Prop::Width, 816},
                                                             {Prop::AutoHeight, true},
                                                             {Prop::InsetX, 8},
                                                             {Prop::InsetY, 3},
                                                             {Prop::BackgroundFocused, theme::kFocusBand},
                                                             {Prop::BackgroundHover, theme::kHoverBand}});
    Bind(Add<CLabel>(*row.GetContentView(),
                     kText + Box(0, 0, 500, 34) + Properties{{Prop::TextAlignY, Placement::Center}}),
         ValueKind::Text, std::move(prompt));
    return Add<Control>(*row.GetContentView(), Box(0, 0, 260, 34) + look);
  }

  void Focus(CControl& control) {
    Turn();
    App().SetFocus(&control.GetView());
    Turn();
    events.clear();
  }

  static CControl* Focused() { return ControlOf(App().FocusChain().Focused()); }
  static std::vector<std::u16string> TextsOf(const CControl& control) { return ShownTexts(&control.GetView()); }

  CPageContainer& page_ =
      Add<CPageContainer>(Root(), Box(0, 0, 1024, 768) + Properties{{Prop::Background, theme::kGround}});
};

}  // namespace ui
