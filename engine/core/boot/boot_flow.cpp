#include "engine/core/boot/boot_flow.h"

#include "engine/core/boot/launch.h"
#include "engine/core/boot/legacy_groups.h"
#include "engine/core/boot/setup_lock.h"
#include "engine/core/entry.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/passwords.h"
#include "engine/core/screen/boot_graphics_table.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/post_screen.h"
#include "engine/core/screen/text_screen.h"
#include "engine/core/settings/defaults.h"
#include "engine/core/version.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/milestones.h"
#include "platform/contracts/post_services.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

namespace engine {
namespace {

/// Time-outs are in tenths of a second.
constexpr uint16_t kForEver = 0xFFFF;

/// How an attempt to boot ended.
enum class Next { Setup, EndFlow };

bool FastBoot() { return gBoot.value == BootFlowValue::FastBoot; }

[[nodiscard]] EFI_STATUS EndBootFlow(EFI_STATUS status) {
  gBoot.value = BootFlowValue::None;
  // The request is spent either way; a value that stays only repeats it once at the next start.
  (void)kBootFlow.WriteAs(BootFlowValue::None);
  return status;
}

/// A fast boot has barely started the keyboard, so a key that is held gets a second to arrive. The keys are read
/// here, between the pauses, rather than in a timer's notify function, as a key may redraw the POST screen.
void AwaitHeldKey() {
  constexpr uint8_t kByteWaiting = 0x01;
  constexpr uint64_t kPollMicroseconds = 100'000;
  constexpr size_t kPolls = 10;
  if (gBoot.setupRequested || ReadBootFlowVariable() != BootFlowValue::FastBoot) return;
  const uint8_t status = hardware::In8(hardware::Port::KeyboardStatus);
  if (!(status & kByteWaiting)) return;
  hardware::Out8(hardware::Port::PostCode, status);
  for (size_t poll = 0; poll < kPolls; ++poll) {
    gBS->Stall(kPollMicroseconds);
    HookPollKeys();
  }
}

void Prepare() {
  if (kEnterJyUpdate.ReadAs<uint8_t>() == 1) gBoot.value = BootFlowValue::FirmwareUpdate;
  InvokeHook(Hook::BootFlowStart);
  InitializeConsoleScreen();
  // Without a cache every read below falls back to the stored value.
  if (Caches().current.empty()) (void)BuildVarCache();
  StopPostRefreshTimer();
  AwaitHeldKey();
  BuildBootOptionLists();
  BuildLanguageList();
  FormatTitleVersionStrings();
  gBoot.state = BootFlowState::Running;
}

uint16_t ReadTimeout() {
  constexpr uint16_t kDefaultSeconds = 10, kLongestSeconds = 6552;
  const Buffer stored = ReadSetupVariable(Var::Timeout);
  // The default counts all the same; the next start tries the write again.
  if (stored.empty()) (void)WriteSetupVariable(Var::Timeout, BytesOf(kDefaultSeconds));
  const auto seconds = static_cast<uint16_t>(stored.empty() ? kDefaultSeconds : NumberIn(stored));
  if (seconds == kForEver) return kForEver;
  return seconds <= kLongestSeconds ? seconds * 10 : kForEver - 1;
}

/// Settles a request made so far with the platform's own. False when a fast boot has to be given up for it.
bool MergeRequests() {
  if (!gBoot.HasRequest()) return true;
  const BootFlowValue platform = ReadBootFlowVariable();
  if (platform == BootFlowValue::FastBoot && (!FastBoot() || gBoot.setupRequested)) return false;
  if (platform == BootFlowValue::None) {
    // The request is kept in gBoot for this boot; the variable only shows it to others.
    (void)kBootFlow.WriteAs(gBoot.value);
  } else {
    gBoot.value = BootFlowValue::None;
  }
  return true;
}

/// Whether the check has found something that the user must be asked about.
bool PostCheckHasFinding(POST_CHECK_PROTOCOL& check) {
  const bool fast = ReadBootFlowVariable() == BootFlowValue::FastBoot;
  const Buffer setup = fast ? kSetupVariable.Read() : Buffer();
  const auto setting = [&setup](size_t at) { return ReadAt<uint8_t>(setup, at).value_or(0); };
  if (!fast || (setting(SetupByte::FastBootCheck) != 0 && setting(SetupByte::FastBootMode) != 2)) check.Check();
  if (fast) check.Requests[0] = 0;

  const auto* filter = Locate<POST_CHECK_FILTER_PROTOCOL>();
  if (!filter || filter->Accept(&check) != EFI_SUCCESS) return false;
  return Contains(check.Requests, 1) ||
         (setting(SetupByte::PostFaultPending) == 1 && setting(SetupByte::PostFaultCode) == 11);
}

void RunPostCheck() {
  auto cmosFailure = kCmosFailFlag.ReadAs<std::array<uint8_t, 2>>();
  SignalGuidEvent(milestone::kBeforePostCheck);
  if (auto* check = Locate<POST_CHECK_PROTOCOL>(); check && PostCheckHasFinding(*check)) {
    ClearGraphicsScreen();
    RefreshBootGraphicsTable();
    if (uint8_t enterSetup = 0; check->Query(&enterSetup) == POST_CHECK_PROTOCOL::kEnterSetup || enterSetup == 1) {
      gBoot.setupRequested = true;
      gBoot.value = BootFlowValue::None;
      // The request is spent either way; a value that stays only repeats it once at the next start.
      (void)kBootFlow.WriteAs(BootFlowValue::None);
    }
  }
  // A flag that stays set only shows the notice once more.
  if (cmosFailure && std::exchange((*cmosFailure)[1], 0) == 1) (void)kCmosFailFlag.WriteAs(*cmosFailure);
}

void WaitForHotKeys(uint16_t timeout) {
  const Event timer = timeout == kForEver ? Event() : Event::After(Milliseconds(100) * timeout);
  const auto expired = [&] { return timeout != kForEver && (timeout == 0 || !timer || timer.Check()); };
  SignalGuidEvent(milestone::kBeforeKeyWait);
  while (!gBoot.HasRequest() && !expired()) {
    HookPollKeys();
    InvokeHook(Hook::KeyWaitTurn);
    gBS->Stall(1000);
  }
  SignalGuidEvent(milestone::kAfterKeyWait);
}

/// Everything up to the choice between setup and booting. False when the flow ends here.
bool Decide() {
  uint16_t timeout = ReadTimeout();
  HookPollKeys();
  if (!MergeRequests()) return false;
  RunPostCheck();

  const EFI_STATUS answer = ProcessBootFlowRequest();
  gBoot.stayInSetup = answer == EFI_UNSUPPORTED;
  if (gBoot.stayInSetup) timeout = kForEver;
  if (answer == EFI_NOT_STARTED) timeout = 0;
  if (FastBoot() && GetAccessLevel() == AccessLevel::None && GetInstalledPasswords().user) return false;
  if (!FastBoot()) gBoot.value = BootFlowValue::None;

  WaitForHotKeys(timeout);
  if (!gBoot.stayInSetup && gBoot.value != BootFlowValue::None) {
    // The request is kept in gBoot for this boot; the variable only shows it to others.
    (void)kBootFlow.WriteAs(gBoot.value);
    // A request that fails leaves the normal boot to go on.
    (void)ProcessBootFlowRequest();
  }
  return true;
}

bool MayEnterSetup() { return GetAccessLevel() != AccessLevel::User; }

[[nodiscard]] EFI_STATUS RunSetup() {
  ReenterSetupAfterLock();
  const ScopedValue noMessages(gBoot.postMessagesAllowed, false);
  if (gBoot.state != BootFlowState::BootMenu) gBoot.state = BootFlowState::InSetup;
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  const EFI_STATUS status = EnterGraphicalSetup();
  SignalGuidEvent(milestone::kSetupLeft);
  return status;
}

/// Inactive options are last in a repaired order, so the count stops at the first.
std::vector<uint16_t> ActiveBootOrder() {
  std::vector<uint16_t> order = kBootOrder.ReadList<uint16_t>();
  const auto inactive = [](uint16_t number) { return !FindBootOption(number) || !FindBootOption(number)->Active(); };
  order.erase(std::find_if(order.begin(), order.end(), inactive), order.end());
  return order;
}

bool CanBoot(const BOOT_OPTION* option) {
  if (!option || !option->IsLegacy()) return option != nullptr;
  const auto group = GroupOf(*option, kLegacyDevOrder.Read());
  return group && !group->entries.empty() && !(group->entries[0] & LEGACY_ORDER_GROUP::kDisabled);
}

void AwaitKeyWithNothingToBoot() {
  // No key opens setup at the user level, so the POST screen, which invites one, gives way to the text.
  if (!MayEnterSetup()) {
    StopPostTimer();
    // The text is written in whatever mode the console keeps.
    (void)RestoreTextMode();
    ClearTextScreen();
  }
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, Text(Str::NoBootOption).c_str());
  if (size_t index = 0; gST->ConIn) gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
}

Next TryBootOrder(EFI_STATUS& status) {
  const std::vector<uint16_t> order = ActiveBootOrder();
  if (!order.empty() && !gBoot.setupRequested) StopPostTimer();
  for (bool attempted = false;;) {
    for (size_t i = 0; i < order.size(); ++i) {
      if (!CanBoot(FindBootOption(order[i]))) continue;
      status = LaunchBootOption(order[i], std::span(order).subspan(i));
      if (!std::exchange(attempted, true)) SignalGuidEvent(milestone::kAfterFirstBootAttempt);
      if (FastBoot()) return Next::EndFlow;
    }
    // The user level cannot have setup: with nothing to boot, it is told so.
    if (CheckBootFlowRequest() != EFI_NOT_STARTED && MayEnterSetup()) return Next::Setup;
    if (order.empty()) AwaitKeyWithNothingToBoot();
    gBoot.value = BootFlowValue::None;  // Or the poll would not look at the keyboard.
    HookPollKeys();
    if (gBoot.setupRequested) return Next::Setup;
  }
}

Next Boot(EFI_STATUS& status) {
  if (ReadSetupVariable(Var::Passwords).size() < sizeof(ENGINE_SETUP))
    // The first run's setup ends either way, and the boot goes on.
    (void)CloseForms(FirstRunSetup());  // The POST screen stays: keys still count.
  gBoot.state = BootFlowState::Booting;
  InvokeHook(Hook::BeforeBoot);
  if (const Buffer next = kBootNext.Read(); next.size() == sizeof(uint16_t)) {
    // A BootNext that stays is tried once more at the next start, as it was meant to be.
    (void)kBootNext.Delete();
    if (FastBoot()) return Next::EndFlow;
    status = LaunchBootOption(NumberIn(next));
  }
  return TryBootOrder(status);
}

void FallBackAfterFailedBoot() {
  gBoot.setupRequested = true;
  if (auto* legacy = GetLegacyBiosProtocol(); legacy && !MayEnterSetup())
    legacy->LegacyBoot(legacy, nullptr, 0, nullptr);
}

}  // namespace

BootFlowValue ReadBootFlowVariable() { return kBootFlow.ReadAs<BootFlowValue>().value_or(BootFlowValue::None); }

EFI_STATUS RunBootFlow() {
  const ScopedValue depth(gBoot.depth, gBoot.depth + 1);
  const ApplicationTpl mayWait;
  if (gBoot.depth > 1) return MayEnterSetup() ? RunSetup() : EFI_ACCESS_DENIED;

  Prepare();
  if (!Decide()) return EndBootFlow(EFI_UNSUPPORTED);
  for (EFI_STATUS status = EFI_NOT_FOUND;; FallBackAfterFailedBoot()) {
    while ((gBoot.setupRequested || gBoot.stayInSetup) && MayEnterSetup()) {
      status = RunSetup();
      gBoot.setupRequested = false;
    }
    gBoot.setupRequested = false;
    if (Boot(status) == Next::EndFlow) return EndBootFlow(status);
  }
}

EFI_STATUS RequestBootMenu() {
  const InstalledPasswords installed = GetInstalledPasswords();
  if (installed.user && (!installed.administrator || GetAccessLevel() == AccessLevel::User)) return EFI_SUCCESS;
  gBoot.state = BootFlowState::BootMenu;
  gBoot.setupRequested = true;
  return EFI_SUCCESS;
}

}  // namespace engine
