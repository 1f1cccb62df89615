/*
 * Checks the small controls one by one: what they report for a click or a key, which picture they
 * show in each state, and how they size themselves. The tests act through the simulated pointer
 * and keyboard, then take the recorded events, which also empties the record for the next step.
 * The clock tests set or replace the firmware's time service. The last fixture destroys controls
 * from inside their own events, to prove that a handler may do so.
 */
#include "platform/protocol.h"
#include "platform/uefi/services.h"
#include "tests/controls/test_page.h"
#include "ui/controls/clock_display.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/icon_text_button.h"
#include "ui/controls/image.h"
#include "ui/controls/image_controls.h"
#include "ui/controls/level_bar.h"
#include "ui/controls/switch.h"
#include "ui/images/image_cache.h"
#include "ui/scale.h"
#include "ui/text/fonts.h"

namespace ui {
namespace {

using enum EventCode;
using Controls = TestPage;

// Takes the place of the firmware's time service and fails without touching its output.
EFI_STATUS FailToReadTime(EFI_TIME*, void*) { return EFI_DEVICE_ERROR; }

// The image must be visible as well as the right one, so a hidden view fails even if it still
// holds the expected picture.
bool ShowsImage(const CView& view, uint16_t image) {
  const auto expected = CImageCache::GetInstance().GetFirmwareImage({image});
  return view.GetImageVisible() && view.GetImage().Surface() == expected.Surface();
}

bool CursorIs(uint16_t shape) { return ShowsImage(*CScreen::GetInstance().cursorView, shape); }

TEST_F(Controls, ButtonReportsInOrderAndOnlyWhileEnabled) {
  auto& other = PutButton(page_.GetView(), u"Other", Box(200, 20, 120, 30));
  auto& button = PutButton(page_.GetView(), u"Ok", Box(20, 20, 120, 30) + Properties{{Prop::NotifyPointer, true}});
  Focus(other);
  Click(button.GetView());
  // The focus leaves the other button before this one gains it, and the activation comes last,
  // after the pointer has been reported as gone.
  EXPECT_THAT(TakeCodes(), ElementsAre(PointerEntered, FocusLost, FocusGained, PointerLeft, Activated));
  EXPECT_TRUE(CursorIs(Img::HandCursor));

  // Dimming changes only the look: Enter still activates the button. Disabling it stops both the
  // key and the click.
  button.SetDimmed(true);
  Press(kEnter);
  EXPECT_EQ(TakeNumbers().size(), 1U);
  button.SetState(ControlState::Disabled);
  Press(kEnter);
  Click(button.GetView());
  MoveTo({500, 500});
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  EXPECT_TRUE(CursorIs(Img::ArrowCursor));
}

TEST_F(Controls, ButtonFitsItsTitleAndIcon) {
  const Properties fitted =
      Box(0, 0, 10, 30) + Properties{{Prop::FitTitle, true}, {Prop::IconSize, 16}, {Prop::IconIndex, Img::FanIcon}};
  for (const IconMode mode : {IconMode::Left, IconMode::Right}) {
    auto& button = Put<CButton>(kText + fitted + Properties{{Prop::IconMode, mode}});
    // The second title is set on the same button, so the size has to be worked out anew, not just
    // once at the start.
    for (const auto* title : {u"Fan", u"A much longer title"}) {
      button.SetTitle(title);
      const CView& text = button.Title().GetView();
      EXPECT_EQ(text.GetHeight(), theme::kBodyFont + 8) << "one line";
      // The text is surrounded by 25 in either mode: 21 before and 4 after it with the icon at the
      // left, 2 before and 23 after it with the icon at the right.
      EXPECT_EQ(button.GetView().GetWidth(), text.GetWidth() + 25);
      EXPECT_EQ(text.GetAbsoluteX(), mode == IconMode::Left ? 21 : 2);
    }
  }
}

TEST_F(Controls, LabelFollowsItsText) {
  auto& label = Put<CLabel>(
      kText + Properties{{Prop::Width, 100}, {Prop::AutoHeight, true}, {Prop::MarginY, 5}, {Prop::FixedHeight, 24}});
  // A single line takes the fixed 24, not 18 + 4 + 10 = 32. Three lines take 3 * 18 + 4 plus the
  // margin of 5 above and below, which is 68. An empty text takes no height at all.
  const std::pair<std::u16string, int> cases[] = {
      {u"One", 24}, {u"This text takes three lines to be shown", 3 * 18 + 4 + 10}, {u"", 0}};
  for (const auto& [text, height] : cases) {
    Bind(label, ValueKind::Text, text);
    Turn();
    EXPECT_EQ(label.GetView().GetHeight(), height);
    EXPECT_EQ(label.Text().GetText(), text);
  }
}

TEST_F(Controls, SwitchAsksForTheOtherHalf) {
  auto& toggle = Put<CSwitch>(Box(20, 20, 112, 34) + kSwitchLook);
  // Any value other than 0 counts as on.
  Bind(toggle, ValueKind::Boolean, 5U);
  Focus(toggle);
  EXPECT_THAT(TextsOf(toggle), ElementsAre(u"On", u"Off"));
  // The switch spans x 20 to 132, so its halves meet at 76.
  const kit::PixelPoint left{40, 37}, right{110, 37};
  // Clicking the half that is already chosen reports nothing. Of the three clicks only the first
  // on the right reports, with 0, and Enter then asks for 1.
  Click(left);
  Click(right);
  EXPECT_TRUE(ShowsImage(*toggle.GetContentView(), Img::SwitchOffFocused));
  Click(right);
  Press(kEnter);
  EXPECT_THAT(TakeNumbers(), ElementsAre(0, 1));

  // The pointer leaves first, so that the cursor checked below results from entering the switch
  // while it is disabled.
  MoveTo({500, 500});
  toggle.SetState(ControlState::Disabled);
  Click(right);
  Press(kEnter);
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  EXPECT_TRUE(CursorIs(Img::ArrowCursor));
}

TEST_F(Controls, IconTextButtonOpensAndRemoves) {
  auto& entry = Put<CIconTextButton>(Box(0, 0, 200, 24) + kText);
  Focus(entry);
  // The strip at the right starts at x 178. One short of it, a single click reports nothing, and
  // neither does Enter.
  Click({177, 10});
  Press(kEnter);
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  // A click on the strip reports 0, as Delete does, and a double click elsewhere reports 3, as F4
  // does.
  Click({178, 10});
  DoubleClick({50, 10});
  Press({ScanKey(SCAN_DELETE), ScanKey(SCAN_F4)});
  EXPECT_THAT(TakeNumbers(), ElementsAre(0, 3, 0, 3));
}

TEST_F(Controls, ImagesFollowThePointerAndTheSelection) {
  const Properties pictures = {{Prop::ImageIndex, Img::FanIcon},
                               {Prop::ImageIndexFocused, Img::FanIconActive},
                               {Prop::ImageIndexHover, Img::KeysIcon},
                               {Prop::ImageIndexHoverFocused, Img::KeysIconActive}};
  auto& image = Put<CStateImage>(Box(0, 0, 18, 18) + pictures);
  auto& button = Put<CImageButton>(Box(100, 0, 18, 18) + pictures + kInput);
  // The hover picture lies on a child of its own, the last one, above the normal picture.
  const CView& overlay = *image.Content().GetLastChild();
  MoveTo({5, 5});
  EXPECT_TRUE(ShowsImage(overlay, Img::KeysIcon));
  Click(button.GetView());
  EXPECT_FALSE(overlay.GetImageVisible());
  // No pointer events are reported, because these controls were made without NotifyPointer.
  EXPECT_THAT(TakeCodes(), ElementsAre(Activated));
  EXPECT_TRUE(ShowsImage(*button.GetContentView(), Img::FanIconActive));
  // A selected button uses the two hover pictures: the hover-focused one while the pointer is on
  // it and the plain hover one after it has left.
  button.SetSelected(true);
  EXPECT_TRUE(ShowsImage(*button.GetContentView(), Img::KeysIconActive));
  MoveTo({500, 500});
  EXPECT_TRUE(ShowsImage(*button.GetContentView(), Img::KeysIcon));

  // An animated image keeps its normal picture under the pointer, and reports clicks while enabled.
  auto& animated = Put<CAnimatedImage>(Box(200, 0, 18, 18) + pictures);
  // The picture is on the first child, and the control's own view shows none.
  const CView& picture = *animated.Content().GetFirstChild();
  EXPECT_FALSE(animated.GetView().GetImageVisible());
  Click(animated.GetView());
  EXPECT_TRUE(ShowsImage(picture, Img::FanIcon));
  EXPECT_FALSE(animated.Content().GetLastChild()->GetImageVisible());
  animated.SetState(ControlState::Disabled);
  Click(animated.GetView());
  EXPECT_THAT(TakeCodes(), ElementsAre(Activated));
}

// The dashboard restyles its dial with the picture of each new mode.
TEST_F(Controls, AnimatedImageTakesANewPictureAndIsSilentWithoutAnOwner) {
  auto& dial = Put<CAnimatedImage>(Box(0, 0, 40, 40) + Properties{{Prop::ImageIndex, Img::FanIcon}});
  const WIDGET_PROPERTY nextMode{Prop::ImageIndex, Img::FanIconActive};
  dial.ApplyProperties({&nextMode, 1});
  dial.UpdateStateAppearance();
  EXPECT_TRUE(ShowsImage(*dial.Content().GetFirstChild(), Img::FanIconActive));
  // Without user data there is no owner to tell, so the click is dropped.
  dial.SetUserData(nullptr);
  Click({20, 20});
  EXPECT_THAT(TakeCodes(), IsEmpty());
}

TEST_F(Controls, FanStaysWithinItsFrames) {
  auto& fan = Put<CImage>(Box(0, 0, 31, 31));
  fan.SetSpinMode(SpinMode::TenFrames);
  fan.EnableSpin(true);
  // The index counts down from 1854 to 1845 and then starts again at 1854. Eighteen steps pass
  // that turn once.
  for (int frame = 0; frame < 18; ++frame) {
    EXPECT_EQ(fan.ShownIndex(), 1854 - frame % 10);
    AdvanceMs(34);
    Turn();
  }
  // The other mode has frames of its own, so the index jumps to the first of them at once and does
  // not go on from the old one.
  fan.SetSpinMode(SpinMode::SixFrames);
  EXPECT_EQ(fan.ShownIndex(), 1842);
}

// The rim takes 1 on each side, so a width of 302 leaves 300 to fill. A maximum of 0 counts as
// 100, which makes 50 fill 150, and a value above the maximum fills no more than 300. With
// 2,000,000,000 the product with 300 exceeds 32 bits, so it needs wider arithmetic. A width of 1
// has no inside and must give 0, not a negative width.
TEST_F(Controls, LevelBarStaysInsideItsRim) {
  const struct {
    int width;
    uint32_t value, maximum;
    int filled;
  } cases[] = {{302, 50, 0, 150},
               {302, 0, 0, 0},
               {302, 250, 100, 300},
               {302, 2'000'000'000, 4'000'000'000, 150},
               {1, 100, 0, 0}};
  for (const auto& c : cases) {
    auto& bar = Put<CLevelBar>(Box(0, 0, c.width, 10));
    bar.SetMaximum(c.maximum);
    bar.BindData(c.value);
    EXPECT_EQ(bar.Bar().GetWidth(), c.filled) << &c - cases;
  }
}

TEST(Clock, TurnsToTheNextDayAndStaysLegibleWhenScaled) {
  for (const Display::Mode mode : {Display::Mode{1024, 768}, {1024, 600}, {800, 600}}) {
    // Each screen mode needs a harness of its own, which is why this test does not use the page
    // fixture.
    UiHarness user(mode);
    EFI_TIME leapDay{2024, 2, 29, 23, 59, 55};
    gRT->SetTime(&leapDay);
    auto& clock = user.Add<CClockDisplay>(user.Root(), Box(0, 0, ScaleX(170), ScaleY(36)));
    user.Wait(200);
    EXPECT_THAT(ShownTexts(), ElementsAre(u"02/29/2024", u"23:59", u"Thursday"));
    // Five more seconds carry 23:59:55 past midnight and from the leap day into March.
    user.Wait(5000);
    // An assertion, because the lookups below dereference the views of these very texts.
    ASSERT_THAT(ShownTexts(), ElementsAre(u"03/01/2024", u"00:00", u"Friday"));

    const auto bounds = [](const char16_t* text) { return FindShownText(text)->GetView().GetBounds(); };
    // The lines of text may share one pixel row, but no more.
    EXPECT_LE(bounds(u"03/01/2024").bottom, bounds(u"Friday").top + 1);
    EXPECT_LE(bounds(u"Friday").bottom, clock.GetView().GetHeight());
    // Pairs each shown text with the longest its place has to hold. Friday would fit easily, so
    // Wednesday is measured in the same font size.
    const std::pair<const char16_t*, const char16_t*> widest[] = {
        {u"00:00", u"00:00"}, {u"03/01/2024", u"03/01/2024"}, {u"Friday", u"Wednesday"}};
    for (const auto& [shown, longest] : widest) {
      EXPECT_LE(MeasureText(longest, *FindFont({}, FindShownText(shown)->fontSize)), bounds(shown).Width())
          << mode.width << "x" << mode.height;
    }
    user.Click({ScaleX(100), 10});
    user.Click({ScaleX(160), 5});
    EXPECT_THAT(user.TakeCodes(), ElementsAre(Activated, Activated));
  }
}

TEST_F(Controls, ClockKeepsItsTextsWhileTheTimeCannotBeReadAndIgnoresClicksWhileDisabled) {
  EFI_TIME saturday{2026, 12, 26, 7, 5, 0};
  gRT->SetTime(&saturday);
  auto& clock = Put<CClockDisplay>(Box(0, 0, 170, 36));
  Wait(200);
  // From here on reading the time fails, and the clock has to keep the last texts it could form.
  gRT->GetTime = Exported<FailToReadTime>;
  Wait(200);
  EXPECT_THAT(TextsOf(clock), ElementsAre(u"12/26/2026", u"07:05", u"Saturday"));

  clock.SetState(ControlState::Disabled);
  Click({100, 10});
  Click({160, 5});
  // Enabled again, so that only the interactive flag can silence the last click.
  clock.SetState(ControlState::Normal);
  clock.SetInteractive(false);
  Click({100, 10});
  EXPECT_THAT(TakeCodes(), IsEmpty());
}

class DoomedControl : public TestPage {
 protected:
  /// Destroys the control, or the panel around it, from inside each event in turn that the gestures cause.
  template <typename Control>
  void Try(ValueKind kind, const ControlValue& value, const ItemData& data = {}) {
    // Even rounds destroy the panel and odd rounds the control, both at event number fatal / 2. A
    // control that sends three events is destroyed in rounds 0 to 5; in round 6 no event is left
    // to act on, and the loop ends.
    for (int fatal = 0;; ++fatal) {
      auto& panel = Put<CFlowContainer>(Box(0, 0, 400, 300));
      auto& control =
          Add<Control>(*panel.GetContentView(), Box(0, 0, 200, 34) + kFieldLook +
                                                    Properties{{Prop::NotifyPointer, true}, {Prop::Overwrite, true}});
      Bind(control, kind, value, data);
      // Weak pointers, because the references above become invalid as soon as the victim is gone.
      const Weak<CView> view(&control.GetView()), panelView(&panel.GetView());
      int count = 0;
      control.SetCallback([&](void*, const ControlEvent&) {
        CView* victim = fatal % 2 ? view : panelView;
        // The count goes up before the removal, so it stays right even when this is the last event
        // of the control.
        if (count++ == fatal / 2) victim->GetParent()->RemoveChild(*victim);
      });
      App().SetFocus(view);
      Type(u"1\r\r+");
      Click({190, 17});
      DoubleClick({50, 50});
      App().ClearFocus();
      // If only the control was destroyed, or nothing was, the panel is still there and must go
      // before the next round. The control has to be gone afterwards in either case.
      if (panelView) page_.GetView().RemoveChild(*panelView);
      EXPECT_FALSE(view);
      if (count <= fatal / 2) return;
    }
  }
};

// The values and limits are chosen so that the same gestures make each control report: typing 1
// and then plus, for example, stays within the edit box's 0 to 9.
TEST_F(DoomedControl, SurvivesUntilItsHandlerHasReturned) {
  Try<CButton>(ValueKind::Text, u"Ok");
  Try<CIconTextButton>(ValueKind::Text, u"Entry");
  Try<CLabel>(ValueKind::Text, u"Label");
  Try<CFocusableOptionEntry>(ValueKind::Text, u"Entry");
  Try<CSwitch>(ValueKind::Boolean, 1U);
  Try<CImageButton>(ValueKind::None, {});
  Try<CClockDisplay>(ValueKind::None, {});
  Try<CEditBox>(ValueKind::Uint8, 1U, NumericRange{0, 9, 1});
  Try<COptionList>(ValueKind::Option, 0U, NumberedOptions(3));
  Try<CComboBox>(ValueKind::Option, 0U, NumberedOptions(3));
}

}  // namespace
}  // namespace ui
