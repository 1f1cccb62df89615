#include "engine/forms/hii_popup.h"

#include <utility>

#include "engine/core/front_end.h"
#include "engine/core/strings.h"

namespace engine {
namespace {

using CreatePopupFunction = decltype(EFI_HII_POPUP_PROTOCOL::CreatePopup);

/// The platform's own, for while setup is not on the screen.
CreatePopupFunction gPlatformPopup = nullptr;

[[nodiscard]] EFI_STATUS EFIAPI CreatePopup(EFI_HII_POPUP_PROTOCOL* self, EFI_HII_POPUP_STYLE style,
                                            EFI_HII_POPUP_TYPE type, EFI_HII_HANDLE handle, EFI_STRING_ID message,
                                            EFI_HII_POPUP_SELECTION* selection) {
  if (style > EfiHiiPopupStyleError || type > EfiHiiPopupTypeYesNoCancel || !handle) return EFI_INVALID_PARAMETER;
  const std::optional<std::u16string> text = GetHiiString(handle, message);
  if (!text) return EFI_INVALID_PARAMETER;
  const auto chosen = gFrontEnd ? gFrontEnd->AskPopup(style, type, *text) : std::nullopt;
  if (!chosen) return gPlatformPopup ? gPlatformPopup(self, style, type, handle, message, selection) : EFI_NOT_READY;
  if (selection) *selection = *chosen;
  return EFI_SUCCESS;
}

EFI_HII_POPUP_PROTOCOL gOwnPopup{EFI_HII_POPUP_PROTOCOL::kRevision, CreatePopup};

}  // namespace

EFI_STATUS TakeOverHiiPopup(InstalledProtocol& installed, EFI_HANDLE handle) {
  auto* platform = Locate<EFI_HII_POPUP_PROTOCOL>();
  if (!platform) return installed.Install(gOwnPopup, handle);
  if (platform->CreatePopup != CreatePopup) gPlatformPopup = std::exchange(platform->CreatePopup, CreatePopup);
  return EFI_SUCCESS;
}

}  // namespace engine
