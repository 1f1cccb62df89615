/*
 * Starts the board's services one by one from a table of functions, then installs the protocol
 * through which the boot manager is run. A service that fails is logged and passed over, so the
 * status given to the caller is that of the boot manager alone.
 */
#include "board/board.h"

#include "board/boot_manager/boot_manager.h"
#include "board/boot_services/boot_services.h"
#include "board/chipset/chipset.h"
#include "board/drive_security/secure_drive.h"
#include "board/forms/display_settings.h"
#include "board/forms/forms.h"
#include "board/health/raid_health.h"
#include "board/images/image_resources.h"
#include "board/keyboard/on_screen_keyboard.h"
#include "board/log/log.h"
#include "board/monitor/monitor.h"
#include "board/network/network.h"
#include "board/pointer/pointer.h"
#include "platform/debug.h"
#include "platform/language.h"

namespace board {
namespace {

[[nodiscard]] EFI_STATUS PublishLanguages() {
  constexpr char kCodes[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
  RETURN_IF_ERROR(kPlatformLangCodes.WriteAs(kCodes));
  // The list of codes is written at each start, but a language already stored is kept; the default
  // goes only to a machine that has none.
  return kPlatformLang.Exists() ? EFI_SUCCESS : kPlatformLang.Write(ByteWriter().Text(kDefaultLanguage).View());
}

/// In the order in which they start.
constexpr EFI_STATUS (*kServices[])() = {
    InstallLog,
    PublishLanguages,
    InstallImageResources,
    InstallBootServices,
    InstallDriveSecurity,
    InstallRaidHealth,
    InstallPointer,
    InstallOnScreenKeyboard,
    InstallChipsetRegisters,
    InstallSystemInformation,
    InstallMemoryTimings,
    InstallSataConnectors,
    InstallProcessorFamily,
    InstallLegacyRegion,
    InstallHardwareMonitor,
    InstallForms,
    RepairDisplaySettings,
    InstallNetwork,
};

}  // namespace

// The machine still starts when one of its services does not.
[[nodiscard]] EFI_STATUS InstallBoard() {
  for (size_t i = 0; i < std::size(kServices); ++i) {
    // The number counts from zero, so service 3 is InstallBootServices, and moving an entry
    // changes what the log's numbers mean.
    if (const EFI_STATUS status = kServices[i](); EFI_ERROR(status)) DebugPrint("board: service %d - %r\n", i, status);
  }
  return InstallBootManager();
}

}  // namespace board
