/*
 * Fills the dashboard's panels about the board, memory modules, drives and memory profile.
 * `BuildSystemPanels` adds the fixed items and then one line per module and SATA port. The profile
 * list is made from the platform's mask each time it is needed, and a choice is a position in that
 * list, with "Disabled" at the end. `gProfileNamed` links the list to the label beside it: it has
 * to be set before the label is refreshed.
 */
#include "engine/core/strings.h"
#include "frontend/access.h"
#include "frontend/items/shared_styles.h"
#include "frontend/pages/dashboard/panels.h"
#include "frontend/system/cached_settings.h"
#include "frontend/system/readings.h"
#include "frontend/system/sata_ports.h"
#include "platform/contracts/system_info.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace frontend {
namespace {

enum class Key { Information, Fact, Dimms, Drives, Heading, Line, ProfileHeading, Profile, ProfileName };

// Reading and prefix are template arguments, so that each line of `kPanels` can name a plain
// function without any state. The default prefix stands for none.
template <Reading kReading, SetupString kPrefix = SetupString{}>
ControlValue Fact(ITEM_NODE&) {
  // The prefix stays even when the reading is missing, and is then followed by the text for "not
  // available".
  return (kPrefix != SetupString{} ? engine::Text(kPrefix) : u"") +
         GetDashboardText(kReading).value_or(std::u16string(kNotAvailable));
}

/// "Disabled" comes last.
std::vector<SetupString> ProfileOptions() {
  const auto* profiles = Locate<MEMORY_PROFILE_PROTOCOL>();
  // Without the protocol no profile is offered, and "Disabled" is the only option.
  const uint8_t mask = profiles ? profiles->GetProfileMask() : 0;
  std::vector<SetupString> options;
  if (mask & MEMORY_PROFILE_PROTOCOL::kFirstProfile) options.push_back(Str::FirstMemoryProfile);
  if (mask & MEMORY_PROFILE_PROTOCOL::kSecondProfile) options.push_back(Str::SecondMemoryProfile);
  // Added in every case, so the list is never empty and `DisabledOption` can subtract one from its
  // size.
  options.push_back(Str::Disabled);
  return options;
}

// The position of "Disabled": 2 with both profiles, 1 with one of them, 0 with none.
uint64_t DisabledOption() { return ProfileOptions().size() - 1; }

// Keeps the order of `ProfileOptions`, as the chosen position is compared with `DisabledOption`.
ItemData ProfileChoices(ITEM_NODE&) {
  ui::OptionSet choices;
  for (const SetupString option : ProfileOptions()) choices.options.push_back(engine::Text(option));
  return choices;
}

/// Whether the line beside the list gives the platform's name for the profile. It may have one without a selection.
bool gProfileNamed = false;

ControlValue ProfileName(ITEM_NODE&) {
  const auto* profiles = Locate<MEMORY_PROFILE_PROTOCOL>();
  const std::u16string name = profiles && gProfileNamed ? TextIn(BytesOf(profiles->ActiveName)) : u"";
  // The platform's own "Disabled" is replaced by the setup string, so the label follows the
  // language of the page.
  return name.empty() || name == u"Disabled" ? engine::Text(Str::Disabled) : name;
}

void OnMemoryProfileChanged(ITEM_NODE& list, ui::ControlEvent& event) {
  const auto* profiles = Locate<MEMORY_PROFILE_PROTOCOL>();
  // An event without a value is no choice, and changes neither the profile nor the label.
  if (!profiles || !ui::HasValue(event.value)) return;
  profiles->SetProfile(ui::NumberOf(event.value));
  // Set before the refresh, as `ProfileName` reads it to decide whether to ask for the platform's
  // name.
  gProfileNamed = ui::NumberOf(event.value) != DisabledOption();
  RefreshItems(ItemAt(list.Root(), Key::ProfileName));
}

constexpr PAGE_WIDGET_RECORD kPanels[] = {
    Flow(Key::Information),
    Label(Key::Heading, Str::Information).In(Key::Information),
    Label(Key::Fact).In(Key::Information).Shows(Fact<Reading::Board>),
    Label(Key::Fact).In(Key::Information).Shows(Fact<Reading::CpuName>),
    Label(Key::Fact).In(Key::Information).Shows(Fact<Reading::CpuSpeed, Str::SpeedPrefix>),
    Label(Key::Fact).In(Key::Information).Shows(Fact<Reading::Memory, Str::MemoryPrefix>),

    Flow(Key::Dimms),
    Label(Key::Heading, Str::DramStatus).In(Key::Dimms),
    Flow(Key::Drives),
    Label(Key::Heading, Str::SataInformation).In(Key::Drives),

    Label(Key::ProfileHeading, Str::MemoryProfileTitle),
    ComboBox(Key::Profile).Offers(ProfileChoices).StateFrom(GreyedForUser).OnActivate(OnMemoryProfileChanged),
    Label(Key::ProfileName).Shows(ProfileName),
};

constexpr int kFactWidth = 288, kListWidth = 328;

// `Key::Line` has no item in `kPanels`; its style is for the lines that `AppendLine` adds later.
constexpr auto kPanelStyles = Styles(Style(Key::Information, Box(24, 92, kFactWidth, 122), Spacing(0, 2)),
                                     Style(Key::Heading, Width(kFactWidth), style::kHeading),
                                     Style(Key::Fact, Width(kFactWidth), style::kHelpText),
                                     Style(Key::Dimms, Box(24, 236, kListWidth, 96), Spacing(0, theme::kGrid)),
                                     Style(Key::Drives, Box(381, 236, kListWidth, 184), Spacing(0, theme::kGrid)),
                                     Style(Key::Line, Width(kListWidth), style::kHelpText),
                                     Style(Key::ProfileHeading, At(24, 344), Width(kListWidth), style::kHeading),
                                     Style(Key::Profile, At(21, 372), Width(144), style::kComboBox),
                                     Style(Key::ProfileName, At(172, 380), Width(188), style::kHelpText));

void AppendLine(ITEM_NODE& list, std::u16string text) {
  SetItemValue(AppendChildItem(list, Label(Key::Line), kPanelStyles), std::move(text));
}

}  // namespace

void BuildSystemPanels(ITEM_NODE& page) {
  AppendItems(page, kPanels, kPanelStyles);
  for (std::u16string& slot : BuildDimmTexts()) AppendLine(ItemAt(page, Key::Dimms), std::move(slot));
  const uint8_t* hidden = CachedSetupByte(SetupByte::HideSataPorts);
  // Only a value of 1 hides the ports; a missing setting shows them. The heading is already on the
  // page and stays.
  if (hidden && *hidden == 1) return;
  for (std::u16string& port : BuildSataPortTexts()) AppendLine(ItemAt(page, Key::Drives), std::move(port));
}

void RefreshMemoryProfileItem(ITEM_NODE& page, bool forceDisabled) {
  uint8_t selection = MEMORY_PROFILE_PROTOCOL::kNoSelection;
  // A `DisabledOption` other than 0 means that the mask offered a profile, and so that the
  // protocol exists. The next line relies on this when it uses the protocol without a test.
  gProfileNamed = !forceDisabled && DisabledOption() != 0;
  if (gProfileNamed) Locate<MEMORY_PROFILE_PROTOCOL>()->GetSelection(&selection);
  // A selection beyond the list becomes "Disabled": with two profiles, 5 is cut to 2.
  SetItemValue(ItemAt(page, Key::Profile), std::min<uint64_t>(selection, DisabledOption()));
}

}  // namespace frontend
