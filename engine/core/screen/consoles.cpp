#include "engine/core/screen/consoles.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_keys.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/post_screen.h"
#include "platform/protocol.h"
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

void SetConsoleMode(ConsoleScreenMode mode) {
  if (auto* control = Locate<EFI_CONSOLE_CONTROL_PROTOCOL>()) control->SetMode(control, mode);
}

ConsoleScreenMode GetConsoleMode() {
  ConsoleScreenMode mode = ConsoleScreenMode::Text;
  if (auto* control = Locate<EFI_CONSOLE_CONTROL_PROTOCOL>()) control->GetMode(control, &mode, nullptr, nullptr);
  return mode;
}

}  // namespace engine
