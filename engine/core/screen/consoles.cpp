#include "engine/core/screen/consoles.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_keys.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/post_messages.h"
#include "engine/core/screen/post_screen.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/console.h"

namespace engine {
namespace {

constexpr EFI_GUID kConsoles[] = {EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, EFI_CONSOLE_CONTROL_PROTOCOL::kGuid,
                                  EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid};

Event gArrivals[std::size(kConsoles)];

void FinishConsoleStart() {
  ScanBootKeyOptions();
  ResolveGraphicsOutput();
}

void OnConsoleProtocolNotify() {
  ResolveGraphicsOutput();
  if (gBoot.state >= BootFlowState::InSetup || gGraphics.flags.screenStarted) return;
  if (!gGraphics.output || !gST->ConIn || !std::all_of(std::begin(kConsoles), std::end(kConsoles), IsInstalled)) return;
  InitializeConsoleScreen();
  FinishConsoleStart();
}

// While the logo shows, the console is in graphics mode, and what drivers write must not draw over the logo. Their
// text goes to the POST message area instead, which the text screen shows when it comes; whatever else would draw on
// the screen waits for the text screen too.
struct {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = nullptr;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL saved{};
  int ownWrites = 0;
} gHeld;

/// Until setup or a boot takes the screen.
bool InPost() { return gBoot.state == BootFlowState::Logo || gBoot.state == BootFlowState::Running; }

bool Holds(const EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) {
  return console == gHeld.console && gHeld.ownWrites == 0 && InPost();
}

EFI_STATUS EFIAPI HeldOutputString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, const char16_t* text) {
  if (!Holds(console)) return gHeld.saved.OutputString(console, text);
  if (!text) return EFI_INVALID_PARAMETER;
  WritePostMessageArea(ViewOf(text), false);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HeldClearScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) {
  return Holds(console) ? EFI_SUCCESS : gHeld.saved.ClearScreen(console);
}

EFI_STATUS EFIAPI HeldSetCursorPosition(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, size_t column, size_t row) {
  return Holds(console) ? EFI_SUCCESS : gHeld.saved.SetCursorPosition(console, column, row);
}

EFI_STATUS EFIAPI HeldEnableCursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, bool visible) {
  return Holds(console) ? EFI_SUCCESS : gHeld.saved.EnableCursor(console, visible);
}

void ReleaseConsoleText() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = std::exchange(gHeld.console, nullptr);
  if (!console) return;
  console->OutputString = gHeld.saved.OutputString;
  console->ClearScreen = gHeld.saved.ClearScreen;
  console->SetCursorPosition = gHeld.saved.SetCursorPosition;
  console->EnableCursor = gHeld.saved.EnableCursor;
}

void HoldConsoleText(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) {
  if (console == gHeld.console) return;
  ReleaseConsoleText();
  if (!console) return;
  gHeld.console = console;
  gHeld.saved = *console;
  console->OutputString = HeldOutputString;
  console->ClearScreen = HeldClearScreen;
  console->SetCursorPosition = HeldSetCursorPosition;
  console->EnableCursor = HeldEnableCursor;
}

}  // namespace

EFI_STATUS ArmConsoleNotifications() {
  for (size_t i = 0; i < std::size(kConsoles); ++i) {
    gArrivals[i] = Event::OnProtocol(kConsoles[i], OnConsoleProtocolNotify);
    if (!gArrivals[i]) return EFI_OUT_OF_RESOURCES;
  }
  return gArrivals[0].Signal();
}

void DisarmConsoleNotifications() {
  for (Event& arrival : gArrivals) arrival.Close();
}

OwnConsoleText::OwnConsoleText() { ++gHeld.ownWrites; }
OwnConsoleText::~OwnConsoleText() { --gHeld.ownWrites; }

void SetConsoleMode(ConsoleScreenMode mode) {
  auto* control = Locate<EFI_CONSOLE_CONTROL_PROTOCOL>();
  if (!control) return;
  const bool logo = mode == ConsoleScreenMode::Graphics && InPost();
  logo ? HoldConsoleText(gST->ConOut) : ReleaseConsoleText();
  control->SetMode(control, mode);
}

ConsoleScreenMode GetConsoleMode() {
  ConsoleScreenMode mode = ConsoleScreenMode::Text;
  if (auto* control = Locate<EFI_CONSOLE_CONTROL_PROTOCOL>()) control->GetMode(control, &mode, nullptr, nullptr);
  return mode;
}

}  // namespace engine
