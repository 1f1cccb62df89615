#include "ui/controls/picker.h"

#include <gmock/gmock.h>

#include "generated/images.h"
#include "tests/support/ui/ui_harness.h"
#include "ui/application.h"
#include "ui/images/image_cache.h"

namespace ui {
namespace {

using host::kDown, host::kEnter, host::kLeft, host::kRight, host::kUp;
using testing::ElementsAre;

struct Picker : testing::Test {
  template <typename Control>
  CPicker& Open(ValueKind kind, EFI_TIME time) {
    auto& picker =
        ui.Add<Control>(ui.Root(), host::Box(0, 0, 190, 30) + host::Properties{{Prop::Interactive, true},
                                                                               {Prop::FieldWidth, 60},
                                                                               {Prop::FieldHeight, 30},
                                                                               {Prop::UpIndex, Img::SpinUp},
                                                                               {Prop::DownIndex, Img::SpinDown},
                                                                               {Prop::SetIndex, Img::Button}});
    ui.Bind(picker, kind, time);
    App().SetFocus(&picker.GetView());
    ui.Press(kEnter);
    ui.events.clear();
    return picker;
  }

  host::UiHarness ui;
};

TEST_F(Picker, NeverSetsADateOrTimeThatDoesNotExist) {
  const auto date = [](uint16_t year, uint8_t month, uint8_t day) { return EFI_TIME{year, month, day}; };
  const struct {
    ValueKind kind;
    EFI_TIME time;
    std::vector<KeyChord> keys;
    std::u16string set;
  } cases[] = {
      // The fields come as the pages show a date: month, day, year.
      {ValueKind::Date, date(2024, 1, 31), {kRight, kUp}, u"01/01/2024"},
      {ValueKind::Date, date(2100, 2, 1), {kRight, kDown}, u"02/28/2100"},
      {ValueKind::Date, date(2024, 3, 31), {kUp}, u"04/30/2024"},
      {ValueKind::Date, date(2024, 2, 29), {kLeft, kDown}, u"02/28/2023"},
      {ValueKind::Date, date(2100, 12, 5), {kUp, kRight, kRight, kUp}, u"01/05/1990"},
      {ValueKind::Date, date(2150, 1, 40), {kRight, kUp, kLeft, kLeft, kUp}, u"01/01/2151"},
      {ValueKind::Time, {.Hour = 23, .Minute = 0, .Second = 77}, {kUp, kRight, kDown, kRight, kUp}, u"00:59:00"},
  };
  for (const auto& c : cases) {
    CPicker& picker = c.kind == ValueKind::Date ? Open<CDatePicker>(c.kind, c.time) : Open<CTimePicker>(c.kind, c.time);
    for (const KeyChord key : c.keys) ui.Press(key);
    ui.Press(kEnter);
    EXPECT_THAT(host::ShownTexts(), ElementsAre(c.set));
    EXPECT_THAT(ui.TakeCodes(), ElementsAre(EventCode::Activated, EventCode::Tick));
    ui.Root().RemoveChild(picker.GetView());
  }
}

/// How many views under `view` show that picture.
int CountShowing(const CView& view, uint16_t image) {
  const auto picture = CImageCache::GetInstance().GetFirmwareImage({image});
  int count = view.GetImageVisible() && view.GetImage().Surface() == picture.Surface();
  for (const CView& child : view.Children()) count += CountShowing(child, image);
  return count;
}

TEST_F(Picker, TakesClicksOnItsOwnButtonsAndClosesUnchangedForAnyOther) {
  CPicker& picker = Open<CDatePicker>(ValueKind::Date, {2024, 5, 6});
  EXPECT_EQ(CountShowing(picker.GetView(), Img::SpinUp), 3);
  EXPECT_EQ(CountShowing(picker.GetView(), Img::SpinDown), 3);
  EXPECT_EQ(CountShowing(picker.GetView(), Img::Button), 1);
  ui.Click({90, 15});
  EXPECT_THAT(host::ShownTexts(), ElementsAre(u" 05 ", u" 07 ", u"2024", u"Set", u"Cancel"));
  ui.Click({600, 600});
  EXPECT_THAT(host::ShownTexts(), ElementsAre(u"05/06/2024"));
  EXPECT_THAT(ui.TakeCodes(), ElementsAre(EventCode::Tick));
  EXPECT_EQ(App().FocusChain().Focused(), &picker.GetView());

  ui.Press({kEnter, kUp});
  ui.Click({30, 105});
  EXPECT_THAT(host::ShownTexts(), ElementsAre(u"06/06/2024"));
}

}  // namespace
}  // namespace ui
