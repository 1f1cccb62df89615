#include "update/flash/install_image.h"

#include "engine/core/strings.h"
#include "engine/core/var_cache.h"
#include "frontend/dialogs/message_box.h"
#include "generated/settings.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/console_control.h"
#include "platform/debug.h"
#include "platform/event.h"
#include "platform/hardware.h"
#include "platform/hob.h"
#include "platform/print.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "update/flash/flash_page.h"

namespace update {
namespace {

using frontend::BoxButtons;
using frontend::ShowMessageBox;
using frontend::ShowMessageBoxText;

/// The module's counter, and where it started.
struct {
  const uint32_t* remaining = nullptr;
  uint32_t total = 0;
} gWork;

void EFIAPI OnFlashProgress() {
  const uint32_t done = gWork.total - *gWork.remaining;
  if (done <= gWork.total) ShowFlashProgress(done, gWork.total);
}

/// Also drops the keys that are waiting.
void LockKeyboard(bool locked) {
  if (auto* console = Locate<EFI_CONSOLE_CONTROL_PROTOCOL>())
    console->LockStdIn(console, locked ? Widen(settings::kConsoleLockPassword).c_str() : u"");
  gST->ConIn->Reset(gST->ConIn, false);
}

/// The module's reason when it failed.
std::optional<std::u16string> FlashFirmwareImage(Bytes image, FIRMWARE_FLASH_PROTOCOL& flash) {
  LockKeyboard(true);
  gWork = {flash.Info->RemainingWork, *flash.Info->RemainingWork};
  ShowFlashProgress(0, gWork.total);

  *flash.Info->Options = FIRMWARE_FLASH_INFO::kUpdateOptions;
  const size_t result = flash.Flash(image.data(), OnFlashProgress, flash.kProgressInterval);
  DebugPrint("flash: ended with %d\n", result);
  if (result == 0) return std::nullopt;

  HideFlashProgress();
  LockKeyboard(false);
  return Format(u"%a", +flash.Info->ErrorText);
}

[[noreturn]] void ResetIntoNewFirmware() {
  constexpr size_t kFullBarMicroseconds = 500'000;
  gBS->Stall(kFullBarMicroseconds);

  const Event timer = Event::After(
      Seconds(5), [] { gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }, TPL_NOTIFY);
  LockKeyboard(true);
  ShowMessageBoxText({}, engine::Text(Str::UpdateSucceeded));
  ResetMachine();
}

bool ConfirmUpdate(const ImageDescription& image, std::u16string_view preface) {
  const std::u16string facts = Format(engine::Text(Str::ImageFacts), image.model, image.version, image.date);
  return ShowMessageBoxText(engine::Text(Str::AskUpdate), preface.empty() ? facts : Format(u"%s\n%s", preface, facts),
                            BoxButtons::YesNoSafe);
}

}  // namespace

void OfferImage(Bytes image, std::u16string_view preface) {
  FlashModule module;
  if (const ImageVerdict verdict = module.LoadFlashModuleFromImage(image); verdict != ImageVerdict::Good) {
    ShowMessageBox(Str::FlashBoxTitle, verdict == ImageVerdict::NotFirmware ? Str::NotUefiBios : Str::NotProperBios);
    return;
  }

  const ImageDescription description = DescribeImage(module.Protocol());
  ShowSelectedBiosInfo(description);
  if (!ConfirmUpdate(description, preface)) return;

  ShowFlashMainPage();
  ShowImageName(description);
  const auto failure = FlashFirmwareImage(image, module.Protocol());
  if (!failure) ResetIntoNewFirmware();
  ShowMessageBoxText(engine::Text(Str::BiosUpdateFailed),
                     failure->empty() ? engine::Text(Str::UpdatingFailed) : *failure);
}

void RunCapsuleUpdate() {
  const Bytes image = FindUpdateCapsule();
  if (FlashModule module; module.LoadFlashModuleFromImage(image) == ImageVerdict::Good) {
    ShowSelectedBiosInfo(DescribeImage(module.Protocol()));
    if (!FlashFirmwareImage(image, module.Protocol())) ResetIntoNewFirmware();
  }
  ShowMessageBoxText({}, engine::Text(Str::UpdateFailed));
}

bool ConfirmDriveKeyBackedUp() {
  const bool skipped = engine::GetVarCacheAs<uint8_t>(Var::Setup, SetupByte::TpmPresence) != 0;
  const bool hasTpm = ReadAt<uint8_t>(kSetupVariable.Read(), SetupByte::FirmwareTpm) == 1;
  return skipped || !hasTpm || ShowMessageBox(Str::ImportantNotice, Str::BackUpDriveKey, BoxButtons::YesNo);
}

bool IsUpdateBootMode() {
  return CurrentBootMode() == BootMode::FlashUpdate || CurrentBootMode() == BootMode::Recovery;
}

void ResetMachine() {
  constexpr uint8_t kResetFailedPostCode = 0x55;
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  for (;;) hardware::Out8(hardware::Port::PostCode, kResetFailedPostCode);
}

}  // namespace update
