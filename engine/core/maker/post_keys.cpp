// The ways into setup during POST: keys, the operating system's request, and the passwords that guard them.
#include "engine/core/boot/boot_flow.h"
#include "engine/core/boot/boot_keys.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/passwords.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/post_messages.h"
#include "engine/core/screen/post_screen.h"

namespace engine {
namespace {

using Prompt = POST_MANAGER_OVERRIDE_PROTOCOL::Prompt;

void HandleOsIndications() {
  constexpr Variable kSupported{u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE, kVolatileVariable};
  if (EFI_ERROR(kSupported.WriteAs(EFI_OS_INDICATIONS_BOOT_TO_FW_UI))) return;
  Variable indications{u"OsIndications"};
  Buffer value;
  // The request is read from the buffer; a write that fails only leaves the variable missing.
  if (indications.Read(value, &indications.attributes) == EFI_NOT_FOUND) (void)indications.WriteAs<uint64_t>(0);
  if (!(NumberIn(value) & EFI_OS_INDICATIONS_BOOT_TO_FW_UI)) return;
  // The request is taken now; the variable only shows it to others.
  (void)kBootFlow.WriteAs(BootFlowValue::FirmwareUi);
  value[0] &= ~EFI_OS_INDICATIONS_BOOT_TO_FW_UI;
  // A request that stays brings setup once more at the next start.
  (void)indications.Write(value);
}

void OnPostKey(const KEY_RECORD& key) {
  // The keypad's Del gives a full stop while Num Lock is on.
  constexpr KeyChord kSetupKeys[] = {ScanKey(SCAN_DELETE), ScanKey(SCAN_F2), CharKey(u'.')};
  if (FindIf(kSetupKeys, [&key](const KeyChord& chord) { return chord.Matches(key); })) {
    gBoot.setupRequested = true;
  } else if (ScanKey(SCAN_F8).Matches(key)) {
    static bool announced = false;
    if (!std::exchange(announced, true)) gPostManager.PrintPostMessage(Text(Str::EnteringBootMenu).c_str());
    gBoot.value = BootFlowValue::BootMenu;
  } else if (const auto* hot =
                 FindIf(BootHotKeys, [&key](const BOOT_HOT_KEY& each) { return each.key.Matches(key); })) {
    HotKeyBootOption = hot->bootOption;
    gBoot.value = BootFlowValue::HotKeyBoot;
  } else if (key.Key.UnicodeChar == CHAR_TAB && key.Key.ScanCode == SCAN_NULL &&
             gGraphics.quietBoot != QuietBoot::Off) {
    DismissLogo();
    InvokeHook(Hook::LogoDismissed);
    SetupPostScreen();
  }
}

/// A board's prompt that answers with no level that it may grant grants nothing.
AccessLevel GrantedLevel(uint32_t answer) {
  const auto level = static_cast<AccessLevel>(answer);
  return level == AccessLevel::User || level == AccessLevel::Administrator ? level : AccessLevel::None;
}

void DemandPassword(Prompt kind) {
  size_t attempts = kPasswordAttempts;
  if (const auto* maker = ConnectPostOverride()) {
    SetSystemAccess(GrantedLevel(maker->PromptPassword(kind, &attempts, 0)));
  } else {
    PromptSetupPassword(attempts);
  }
  for (KEY_RECORD ignored{}; GetAccessLevel() == AccessLevel::None;) {
    if (ReadKeyWithTimeout(ignored) == EFI_UNSUPPORTED) gBS->Stall(50'000);
  }
}

}  // namespace

void InitPostDefaults() {
  gPostArea = {.lastRow = kSmallGrid.rows, .columnLimit = kSmallGrid.columns};
  HandleOsIndications();
}

void PollPostKeys() {
  KEY_CODE_INPUT_PROTOCOL* keyboard = gST->ConIn ? ConsoleKeyCodeInput() : nullptr;
  while (keyboard && !gBoot.HasRequest()) {
    const auto key = TakeKey(*keyboard);
    if (!key) return;
    OnPostKey(*key);
  }
}

void StopPostTimer() { gBoot.bootTimer.Close(); }

uint8_t PromptPostPassword() {
  if (GetAccessLevel() != AccessLevel::None || !GetInstalledPasswords().user) return 0;
  DemandPassword(Prompt::AtPost);
  return 1;
}

void CheckSetupPassword() {
  if (GetAccessLevel() != AccessLevel::None) return;
  GetInstalledPasswords().administrator ? DemandPassword(Prompt::AtSetup) : SetSystemAccess(AccessLevel::Administrator);
}

}  // namespace engine
