/*
 * Runs the UI toolkit against the host's display and plays the user. The constructor opens the
 * pictures, the font and the root element and makes the harness the pointer device; the destructor
 * takes this down again. A pointer gesture stores a report, which the application's turns fetch
 * through GetState, while keys go through the host's console. What the controls send back is
 * collected in `events`, and the Take methods empty that list. The clock moves when a gesture or
 * Wait advances it, so a test decides how much time a slide gets.
 */
#include "tests/support/ui/ui_harness.h"

#include "board/images/image_resources.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "tests/host/host.h"
#include "ui/application.h"
#include "ui/application_hooks.h"
#include "ui/files/ui_file.h"
#include "ui/root_element.h"
#include "ui/text/fonts.h"

namespace host {
namespace {

using ui::Action;

Action ActionOf(const KEY_RECORD& key) {
  constexpr std::pair<KeyChord, Action> kActions[] = {
      {kLeft, Action::Left},         {kRight, Action::Right},       {kUp, Action::Up},
      {kDown, Action::Down},         {kPageUp, Action::PageUp},     {kPageDown, Action::PageDown},
      {kTab, Action::Tab},           {kEnter, Action::Activate},    {CharKey('\t', kEitherShift), Action::BackTab},
      {CharKey('+'), Action::Plus},  {CharKey('-'), Action::Minus}, {kBackspace, Action::Backspace},
      {kEscape, Action::Escape},     {kHome, Action::Home},         {kEnd, Action::End},
      {CharKey(' '), Action::Space},
  };
  for (const auto& [chord, action] : kActions) {
    if (chord.Matches(key)) return action;
  }
  // Reached when no chord of the table matched, so '+' and the space never get here. 'q' is raised
  // to 'Q' and gives Letter, '7' gives Digit, and a key without a character gives None.
  const char16_t character = ToUpper(key.Key.UnicodeChar);
  return IsDigit(character) ? Action::Digit : character >= 'A' && character <= 'Z' ? Action::Letter : Action::None;
}

}  // namespace

Properties Box(int x, int y, int width, int height) {
  return {{ui::Prop::X, x}, {ui::Prop::Y, y}, {ui::Prop::Width, width}, {ui::Prop::Height, height}};
}

Properties operator+(Properties first, const Properties& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

UiHarness::UiHarness(Display::Mode mode) {
  gDisplay.SetModes({mode});
  // The host's database takes every protocol that it is given once.
  if (!Locate<IMAGE_RESOURCE_PROTOCOL>()) (void)board::InstallImageResources();
  Locate<IMAGE_RESOURCE_PROTOCOL>()->Open(&kImagePackageFile);
  ASSERT(ui::AddFont({}, ui::ReadUiFile("DroidSans.ttf")));
  ASSERT(ui::CRootElement::Open(*Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) == EFI_SUCCESS);
  ui::Hooks.mapKeyToAction = ActionOf;
  ui::App().pointerDevice = this;
}

UiHarness::~UiHarness() {
  // The application holds a bare pointer to this harness, so it is cleared before anything else
  // goes. The root element closes before the fonts that its texts use.
  ui::App().pointerDevice = nullptr;
  ui::CRootElement::Close();
  ui::ReleaseFonts();
  Locate<IMAGE_RESOURCE_PROTOCOL>()->Close(&kImagePackageFile);
}

ui::CView& UiHarness::Root() const { return ui::CRootElement::GetInstance().GetView(); }

void UiHarness::Configure(ui::CControl& control, const Properties& properties) {
  control.SetUserData(&control);
  control.ApplyProperties(properties);
  // The callback keeps `this`, so a control must not send events after the harness is gone.
  control.SetCallback([this](void* sender, const ui::ControlEvent& event) { Record(sender, event); });
  control.SetState(ui::ControlState::Normal);
  control.RegisterFocusable();
}

void UiHarness::Record(void* control, ui::ControlEvent event) {
  // An item that the control itself supplied is kept; the sender fills in just an empty one.
  if (!event.item) event.item = control;
  events.push_back(std::move(event));
}

void UiHarness::Bind(ui::CControl& control, ui::ValueKind kind, ui::ControlValue value, ui::ItemData data) {
  const auto show = [&control](ui::ControlValue shown) {
    control.BindData(std::move(shown));
    control.SetState(control.GetState());
  };
  control.SetItemData(std::move(data));
  control.SetValueKind(kind);
  show(std::move(value));
  // This replaces the callback that Configure set, so it has to record the event itself. It holds
  // the control by reference and a copy of `show`.
  control.SetCallback([this, show](void* sender, const ui::ControlEvent& event) {
    Record(sender, event);
    if (event.code == ui::EventCode::Activated && ui::HasValue(event.value)) show(event.value);
  });
}

void UiHarness::Turn() { ui::App().RunTurn(); }

void UiHarness::Wait(uint64_t milliseconds) {
  // Wait(25) takes turns at 0, 10 and 20 ms, as long as the turns take no time themselves, and
  // then two more at 30. Wait(0) still takes those two.
  for (const uint64_t end = NowMs() + milliseconds; NowMs() < end; AdvanceMs(10)) Turn();
  Turn();
  Turn();
}

void UiHarness::Settle() {
  Turn();
  AdvanceMs(100);
  Turn();
  Turn();
}

void UiHarness::Press(KeyChord key) {
  PressKey(key);
  Settle();
}

void UiHarness::Press(std::initializer_list<KeyChord> keys) {
  for (const KeyChord key : keys) Press(key);
}

void UiHarness::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(CharKey(character));
}

void UiHarness::Report(ui::POINTER_STATE state) {
  // GetState hands a report out once and leaves nothing behind, so the second turn sees no new
  // input and can draw what the first one changed.
  report_ = state;
  Turn();
  Turn();
}

// With no steps the loop in Drag is skipped, which leaves move, press and release on one point.
void UiHarness::Click(ui::kit::PixelPoint at) { Drag(at, at, 0); }

void UiHarness::DoubleClick(ui::kit::PixelPoint at) {
  Click(at);
  Report({.x = at.x, .y = at.y, .doubleClick = true});
  MoveTo(at);
}

void UiHarness::Drag(ui::kit::PixelPoint from, ui::kit::PixelPoint to, int steps) {
  MoveTo(from);
  Report({from.x, from.y, true});
  for (int step = 1; step <= steps; ++step) {
    AdvanceMs(10);
    // Two steps give 0.5 and 1, so the last report with the button down is at `to` itself. Without
    // the cast 1 / 2 would be 0.
    const auto at = ui::Slide{from, to}.At(static_cast<double>(step) / steps);
    Report({at.x, at.y, true});
  }
  MoveTo(to);
}

void UiHarness::Wheel(ui::Direction way) {
  report_ = {.wheelUp = way == ui::Direction::Backward, .wheelDown = way == ui::Direction::Forward};
  Settle();
}

std::vector<uint64_t> UiHarness::TakeNumbers(ui::EventCode code) {
  std::vector<uint64_t> numbers;
  // The list is emptied whatever the code, so a second call sees just what came after the first.
  for (const ui::ControlEvent& event : std::exchange(events, {})) {
    if (event.code == code) numbers.push_back(ui::NumberOf(event.value));
  }
  return numbers;
}

std::vector<ui::EventCode> UiHarness::TakeCodes() {
  std::vector<ui::EventCode> codes;
  for (const ui::ControlEvent& event : std::exchange(events, {})) codes.push_back(event.code);
  return codes;
}

}  // namespace host
