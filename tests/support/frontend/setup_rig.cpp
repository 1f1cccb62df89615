/*
 * Drives the whole setup program as a user would, with keys and a tablet, and reads the result
 * from the shown page. The firmware starts on first use, and after each input it gets time to run,
 * so a test sees the screen once it has settled. Rows are found by their prompt in the page's item
 * tree, while tabs and click targets are found by their text in the view tree. A step that can't
 * be done reports a test failure and returns the rig, so a chain of calls goes on. Boot options
 * added here are fake loaders that note when they are started.
 */
#include "tests/support/frontend/setup_rig.h"

#include "board/board.h"
#include "board/boot_manager/boot_manager.h"
#include "engine/core/entry.h"
#include "frontend/items/page_stack.h"
#include "frontend/pages/dashboard/dashboard.h"
#include "frontend/session.h"
#include "platform/algorithm.h"
#include "platform/load_option.h"
#include "platform/text.h"
#include "ui/controls/format.h"
#include "ui/motion/delegate.h"

namespace host {
namespace {

using frontend::ITEM_NODE;

/// Long enough for a list to finish sliding.
constexpr uint64_t kPauseMs = 120;
constexpr uint64_t kTransitionMs = 450;
// Bounds the key presses, so that a target that is never reached fails the test and does not hang
// it.
constexpr int kMostSteps = 100;

const ui::CView* FrontView() { return frontend::ShownPage() ? frontend::ShownPage()->view.get() : nullptr; }

// A hidden ancestor hides everything under it, whatever the item's own state says.
bool IsHidden(const ITEM_NODE& item) {
  return item.descriptor.state == frontend::ItemState::Hidden || (item.parent && IsHidden(*item.parent));
}

// The first part with a value counts as the prompt; a row without one has an empty prompt.
std::u16string PromptOf(const ITEM_NODE& row) {
  const auto* prompt = FindIf(row.children, [](const auto& part) { return ui::HasValue(part->descriptor.value); });
  return std::u16string(prompt ? ui::TextOf((*prompt)->descriptor.value) : u"");
}

bool IsRow(const ITEM_NODE* item) {
  return item && item->descriptor.control && item->record.type == ui::WidgetType::Flow;
}

// Gives null when no page is shown or the row is hidden. Rows with the same prompt can't be told
// apart.
ITEM_NODE* FindRow(std::u16string_view prompt) {
  const ITEM_NODE* page = frontend::ShownPage();
  const auto isIt = [&](const ITEM_NODE& item) { return IsRow(&item) && !IsHidden(item) && PromptOf(item) == prompt; };
  return page ? frontend::FindItem(*page, isIt) : nullptr;
}

// The last part of a row holds its value, so the row must have parts. Null means that it is no
// choice among options.
const ui::OptionSet* OptionsOf(const ITEM_NODE& row) {
  return std::get_if<ui::OptionSet>(&row.children.back()->descriptor.data);
}

}  // namespace

SetupRig::SetupRig(Display::Mode mode) {
  // The display mode is set before the board is installed, so the board finds it from the start.
  gDisplay.SetModes({mode});
  BecomeImage(kBoardFile, "board.hii");
  EXPECT_EQ(board::InstallBoard(), EFI_SUCCESS);
}

void SetupRig::AddBootOption(uint16_t number, std::u16string_view name) {
  DevicePath path = PciPath(number + 1);
  AddDevice(path);
  path.Append(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, ByteWriter().Text(u"\\loader.efi").View());
  // The program keeps a pointer to the rig, which must therefore outlive it. It notes its number
  // before blocking, so a test can see the boot while the loader still runs.
  AddProgram(path, [this, number](EFI_HANDLE) -> EFI_STATUS {
    booted.push_back(number);
    while (!loadersReturn) gBS->Stall(1'000'000);
    return EFI_SUCCESS;
  });
  const LoadOption option{.attributes = LOAD_OPTION_ACTIVE, .description = std::u16string(name), .path = path};
  // An option already stored under this number is kept, with its old name and path.
  if (ReadOptionVariable(kBootPrefix, number).empty())
    EXPECT_EQ(WriteOptionVariable(kBootPrefix, number, option.Serialize()), EFI_SUCCESS);
}

SetupRig& SetupRig::Start() {
  if (firmware_) return *this;
  // The front end is installed before the engine's entry runs, and the boot manager comes last, as
  // it carries on from there.
  firmware_.emplace([] {
    BecomeImage(kSetupFile, "setup.hii");
    frontend::InstallFrontEnd();
    ASSERT_EQ(engine::SetupEngineEntry(), EFI_SUCCESS);
    Locate<board::BOOT_MANAGER_PROTOCOL>()->Run();
  });
  // `Wait` calls `Start` again, which returns at once because `firmware_` is already set.
  return Wait(kPauseMs);
}

SetupRig& SetupRig::Enter() {
  EnterStartPage();
  // When setup opens on the dashboard, F7 leads on from there; otherwise the start page is already
  // the right one.
  return frontend::IsDashboardShown() ? Press(kF7).Wait(kTransitionMs) : *this;
}

SetupRig& SetupRig::EnterStartPage() {
  if (!firmware_) PressKey(kDelete);  // Held from power-on, as a time-out of 0 gives the keys one look only.
  Start().Press(kDelete);
  EXPECT_TRUE(RunUntil([this] { return InSetup(); })) << gRecords.log;
  return Wait(kTransitionMs);
}

SetupRig& SetupRig::Wait(uint64_t milliseconds) {
  Start().firmware_->RunFor(milliseconds);
  return *this;
}

bool SetupRig::RunUntil(const std::function<bool()>& condition, uint64_t limitMs) {
  return Start().firmware_->RunUntil(condition, limitMs);
}

SetupRig& SetupRig::Call(std::function<void()> code) {
  // Posts the code for the firmware's UI to run during the wait, and does not run it on the test's
  // side.
  ui::CDelegate call([code] { std::function<void()>{code}(); });
  call.Post();
  return Wait(kPauseMs);
}

SetupRig& SetupRig::Press(KeyChord key, int times) {
  // Zero times sends nothing, which `Choose` relies on for the first option.
  for (; times > 0; --times) {
    PressKey(key);
    Wait(kPauseMs);
  }
  return *this;
}

SetupRig& SetupRig::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(CharKey(character));
  return *this;
}

SetupRig& SetupRig::MoveTo(ui::kit::PixelPoint at) {
  tablet_.MoveTo(at.x, at.y);
  return Wait(kPauseMs);
}

// With equal ends the drag takes no steps, which leaves press and release in one place.
SetupRig& SetupRig::Click(ui::kit::PixelPoint at) { return Drag(at, at); }

SetupRig& SetupRig::Click(std::u16string_view text) {
  const ui::CTextView* shown = FindShownText(text, FrontView());
  EXPECT_TRUE(shown) << "nothing to click: " << Narrow(text) << Shows(text).message();
  return shown ? Click(MiddleOf(shown->GetView())) : *this;
}

SetupRig& SetupRig::Drag(ui::kit::PixelPoint from, ui::kit::PixelPoint to, const std::function<bool()>& holding) {
  constexpr int kSteps = 8;
  MoveTo(from).tablet_.SetButton(true);
  // Moves at 1/8, 2/8 and so on up to 8/8 of the way, with a pause after each, so the UI sees a
  // movement and not a jump.
  for (int step = 1; step <= kSteps && from != to; ++step)
    MoveTo(ui::Slide{from, to}.At(static_cast<double>(step) / kSteps));
  // Checked while the button is still down, for effects that end with its release.
  if (holding) EXPECT_TRUE(RunUntil(holding)) << "held in vain";
  tablet_.SetButton(false);
  return Wait(kTransitionMs);
}

SetupRig& SetupRig::Wheel(int notches) {
  tablet_.Turn(notches);
  return Wait(kPauseMs);
}

SetupRig& SetupRig::OpenTab(std::u16string_view title) {
  // Looked up once and used after every key press, so the tab's view must last while the pages
  // change.
  const ui::CTextView* tab = FindShownText(title, FrontView());
  const auto isCurrent = [&] { return tab->GetView().GetElementAncestor()->GetInActivePath(); };
  for (int step = 0; tab && !isCurrent() && step < kMostSteps; ++step) Press(kRight);
  EXPECT_TRUE(tab && isCurrent()) << "no tab " << Narrow(title);
  return Wait(kTransitionMs);
}

SetupRig& SetupRig::FocusRow(std::u16string_view prompt) {
  // From the top, Down alone can reach the row. A row that already has the focus is left as it is.
  if (Focused() != prompt) Press(kHome);
  // A missing or hidden row ends the loop at once, and the check below reports it.
  for (int step = 0; FindRow(prompt) && Focused() != prompt && step < kMostSteps; ++step) Press(kDown);
  EXPECT_EQ(Narrow(Focused()), Narrow(prompt)) << Shows(prompt).message();
  return *this;
}

SetupRig& SetupRig::Choose(std::u16string_view prompt, std::u16string_view option) {
  const ITEM_NODE* row = FindRow(prompt);
  const auto position = row && OptionsOf(*row) ? IndexOf(OptionsOf(*row)->options, option) : std::nullopt;
  EXPECT_TRUE(position) << Narrow(prompt) << " does not offer " << Narrow(option);
  // The position is the number of steps down from the top: the third option has position 2, so
  // Home, Down, Down, Enter.
  return position ? Open(prompt).Press(kHome).Press(kDown, *position).Press(kEnter) : *this;
}

std::vector<std::u16string> SetupRig::Texts() const {
  return FrontView() ? ShownTexts(FrontView()) : std::vector<std::u16string>();
}

testing::AssertionResult SetupRig::Shows(std::u16string_view text) const {
  const auto texts = Texts();
  // Part of a shown text is enough. The result lists all texts, so a failure tells what was there
  // instead.
  testing::AssertionResult result(FindIf(texts, [&](const auto& shown) { return shown.find(text) != shown.npos; }) !=
                                  nullptr);
  result << " on the screen:";
  for (const std::u16string& shown : texts) result << " [" << Narrow(shown) << "]";
  return result;
}

std::u16string SetupRig::Focused() const {
  const ITEM_NODE* item = frontend::FocusedItem();
  if (!item) return {};
  // The focus may be on a part inside a row, which then answers with the row's prompt; anything
  // else answers with its own text.
  return IsRow(item->parent) ? PromptOf(*item->parent) : std::u16string(ui::TextOf(item->descriptor.value));
}

// No value means that there is no such row, while an empty text means that the row shows none.
std::optional<std::u16string> SetupRig::ValueOf(std::u16string_view prompt) const {
  const ITEM_NODE* row = FindRow(prompt);
  if (!row) return std::nullopt;
  const ITEM_NODE& part = *row->children.back();
  const ui::ControlValue& value = part.Widget()->GetValue();
  if (const auto* order = std::get_if<ui::ItemOrder>(&value)) {
    std::u16string entries;
    // Follows the order of the value, not of the children: IDs 2, 1 with entries 1 "Disk" and 2
    // "USB" give "USB, Disk". IDs without an entry are left out.
    for (const uint16_t id : *order) {
      const frontend::ItemRef* entry =
          FindIf(part.children, [&](const frontend::ItemRef& child) { return child->Parameter() == id; });
      if (entry) entries += (entries.empty() ? u"" : u", ") + std::u16string(ui::TextOf((*entry)->descriptor.value));
    }
    return entries;
  }
  // A one-of whose value no option has shows none.
  if (const ui::OptionSet* set = OptionsOf(*row)) {
    // The value of a choice is an index into its options.
    const size_t position = ui::NumberOf(value);
    return position < set->options.size() ? set->options[position] : u"";
  }
  return ui::FormatControlValue(value, part.record.valueKind);
}

bool SetupRig::IsGreyed(std::u16string_view prompt) const {
  const ITEM_NODE* row = FindRow(prompt);
  // Also false for a row that isn't there, so check separately that it is shown.
  return row && !row->children.back()->Widget()->IsEnabled();
}

bool SetupRig::InSetup() const { return FrontView() != nullptr; }

SetupRig& SetupRig::Screenshot(const std::string& name) {
  gDisplay.SavePng(name);
  return *this;
}

}  // namespace host
