/*
 * Shows the system tuning mode and lets the user step through the modes with two arrows or by
 * activating the pictures. A step stores the new mode and then calls `ShowTuningMode`, which reads
 * it back and restyles dial, bars and name to match. The panel keeps no mode of its own, so
 * `ShowTuningMode` also has to be called after `BuildTuningPanel` and whenever the mode changes
 * elsewhere.
 */
#include "engine/core/strings.h"
#include "frontend/access.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/dashboard/panels.h"
#include "frontend/system/tuning.h"

namespace frontend {
namespace {

enum class Key { Panel, Heading, Hint, Dial, Bars, Qualities, Quality, Previous, Name, Next, Rule };

// What changes on the panel with the mode: the name, the two pictures and the colour of the name.
struct ModeLook {
  SetupString name;
  uint16_t dial, bars;
  theme::Color color;
};

/// By `TuningMode`.
constexpr ModeLook kLooks[] = {
    {Str::PowerSavingMode, Img::PowerSavingDial, Img::PowerSavingBars, theme::kGood},
    {Str::NormalMode, Img::NormalDial, Img::NormalBars, theme::kText},
    {Str::OptimalMode, Img::OptimalDial, Img::OptimalBars, theme::kDanger},
    {Str::CustomizedMode, Img::CustomizedDial, Img::CustomizedBars, theme::kAccent},
};

// The mode is used as an index without a check, so `kLooks` needs an entry for each mode, in the
// order of the enumeration's values.
const ModeLook& CurrentLook() { return kLooks[static_cast<size_t>(GetTuningMode())]; }
ControlValue ModeName(ITEM_NODE&) { return engine::Text(CurrentLook().name); }

// The step is a template argument, which gives each direction a plain handler that fits the table.
template <TuningMode (*kStep)(TuningMode)>
void OnTuningStep(ITEM_NODE& item) {
  // The dial and the bars have no `GreyedForUser` state as the arrows do, so the right to change
  // settings is tested here for all four.
  if (!MayChangeSettings()) return;
  SetTuningMode(kStep(GetTuningMode()));
  // Starts from the root, as the items to restyle are not below the one that was activated.
  ShowTuningMode(item.Root());
}

constexpr PAGE_WIDGET_RECORD kPanel[] = {
    Page(Key::Panel),
    Label(Key::Heading, Str::SystemTuning).In(Key::Panel),
    Label(Key::Hint, Str::SystemTuningHint).In(Key::Panel),
    Flow(Key::Qualities).In(Key::Panel),
    Label(Key::Quality, Str::TuningQuiet).In(Key::Qualities),
    Label(Key::Quality, Str::TuningPerformance).In(Key::Qualities),
    Label(Key::Quality, Str::TuningEnergySaving).In(Key::Qualities),
    Widget(WidgetType::AnimatedImage, Key::Dial).In(Key::Panel).OnActivate(OnTuningStep<NextTuningMode>),
    Widget(WidgetType::AnimatedImage, Key::Bars).In(Key::Panel).OnActivate(OnTuningStep<NextTuningMode>),
    Button(Key::Previous).In(Key::Panel).StateFrom(GreyedForUser).OnActivate(OnTuningStep<PreviousTuningMode>),
    Label(Key::Name).In(Key::Panel).Shows(ModeName),
    Button(Key::Next).In(Key::Panel).StateFrom(GreyedForUser).OnActivate(OnTuningStep<NextTuningMode>),
    Image(Key::Rule).In(Key::Panel),
};

// The arrows stand at both ends of the column's inner width and the name fills the rest: 265 - 2 *
// 32 = 201.
constexpr int kArrowSize = 32, kArrowTop = 188;
// Shared by the bars and the list of qualities, so that they lie over each other. Three qualities
// of 30 each fill the height of 90.
constexpr auto kBarsBox = Box(133, 94, 136, 90);

// The rule lies at 230 - 3 = 227, the last row of a panel 228 high.
constexpr auto kPanelStyles = Styles(
    Style(Key::Panel, Size(kColumnWidth, kTuningHeight - 2)),
    Style(Key::Heading, At(kColumnMargin, 4), Width(kColumnInner), style::kHeading),
    Style(Key::Hint, At(kColumnMargin, 28), Width(kColumnInner), style::kCaption),
    Style(Key::Dial, Box(24, 98, 88, 88), style::kKeepShape), Style(Key::Bars, kBarsBox, Height(88)),
    Style(Key::Qualities, kBarsBox), Style(Key::Quality, Size(136, 30), Text(theme::kSmallFont, theme::kSoftText)),
    Style(Key::Previous, Box(kColumnMargin, kArrowTop, kArrowSize, kArrowSize),
          Pictures(Img::PreviousMode, Img::PreviousModeActive, Img::PreviousModeActive), style::kKeepShape),
    Style(Key::Name, Box(kColumnMargin + kArrowSize, kArrowTop, kColumnInner - 2 * kArrowSize, kArrowSize),
          Set(Prop::FontSize, theme::kTitleFont), style::kCentered, style::kMiddle),
    Style(Key::Next, Box(kColumnMargin + kColumnInner - kArrowSize, kArrowTop, kArrowSize, kArrowSize),
          Pictures(Img::NextMode, Img::NextModeActive, Img::NextModeActive), style::kKeepShape),
    Style(Key::Rule, Box(kColumnMargin, kTuningHeight - 3, kColumnInner, 1), Fill(theme::kRule)));

// Does nothing for an item without a widget. The appearance is updated after the property is set,
// so that the new picture or colour is the one taken up.
void Restyle(ITEM_NODE& item, const ui::WIDGET_PROPERTY& property) {
  if (!item.Widget()) return;
  item.Widget()->ApplyProperties({&property, 1});
  item.Widget()->UpdateStateAppearance();
}

}  // namespace

// Returns the panel itself and not the column, as `BuildBootPanel` needs it as an argument.
ITEM_NODE& BuildTuningPanel(ITEM_NODE& column) {
  AppendItems(column, kPanel, kPanelStyles);
  return ItemAt(column, Key::Panel);
}

void ShowTuningMode(ITEM_NODE& page) {
  const ModeLook& look = CurrentLook();
  Restyle(ItemAt(page, Key::Dial), {Prop::ImageIndex, look.dial});
  Restyle(ItemAt(page, Key::Bars), {Prop::ImageIndex, look.bars});
  Restyle(ItemAt(page, Key::Name), {Prop::TextColor, look.color});
  // The restyling changes only the colour; the text comes from `ModeName`, which is asked again
  // here.
  RefreshItems(ItemAt(page, Key::Name));
}

}  // namespace frontend
