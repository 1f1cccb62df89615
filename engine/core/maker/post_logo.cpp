#include "engine/core/maker/handlers.h"
#include "engine/core/post_manager.h"
#include "engine/core/screen/boot_graphics_table.h"
#include "engine/core/screen/graphics.h"
#include "platform/contracts/board_variables.h"
#include "platform/contracts/post_services.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"

namespace engine {
namespace {

[[nodiscard]] EFI_STATUS DrawLogo(Bytes logo) {
  gGraphics.fullScreenLogo = gGraphics.quietBoot == QuietBoot::FullScreenLogo;
  if (gGraphics.fullScreenLogo) SelectBootGraphicsMode();
  return DrawImage(logo, gGraphics.fullScreenLogo ? Placement::CenterTop : Placement::Center, 0, 0, true);
}

/// False when one could not be drawn.
bool DrawBadges(bool mayChangeMode) {
  constexpr size_t kMostBadges = 64;
  bool drawn = true;
  for (EFI_HANDLE handle : HandlesWith(OEM_BADGING_PROTOCOL::kGuid)) {
    auto* badging = ProtocolOn<OEM_BADGING_PROTOCOL>(handle);
    for (uint32_t instance = 0, count = 0; count < kMostBadges; ++count) {
      PoolPtr<uint8_t> image;
      uint32_t format = 0;
      size_t size = 0, x = 0, y = 0;
      Placement placement{};
      if (EFI_ERROR(badging->GetImage(badging, &instance, &format, Out(image), &size, &placement, &x, &y))) break;
      drawn &= !EFI_ERROR(DrawImage({image.get(), size}, placement, static_cast<intptr_t>(x), static_cast<intptr_t>(y),
                                    std::exchange(mayChangeMode, false)));
    }
  }
  return drawn;
}

bool DrawLogoAndBadges() {
  const ScopedValue recording(gGraphics.recordingLogo, true);
  gGraphics.logoRect.reset();
  const Buffer logo = FindFirmwareSection(kBootLogoFile);
  const bool drawn = logo.empty() || !EFI_ERROR(DrawLogo(logo));
  return DrawBadges(logo.empty()) && drawn;
}

void HandLogoToOperatingSystem() {
  if (!gGraphics.fullScreenLogo) return;
  if (Buffer bmp = CaptureLogoAsBmp(); !bmp.empty())
    InstallBootGraphicsTable(std::move(bmp), gGraphics.logoRect->x, gGraphics.logoRect->y,
                             gGraphics.flags.platformLayout);
}

void ShowPrompt() {
  constexpr BltPixel kGrey{0x98, 0x98, 0x98};
  constexpr intptr_t kAboveBottom = 60;
  if (IsUhdScreen() || !HasBoardItem(BoardItem::PostPrompt)) return;
  gPostManager.PrintQuietBootMessage(Text(Str::PressDelPrompt).c_str(), 0, kAboveBottom, Placement::CenterBottom, kGrey,
                                     {});
}

}  // namespace

void ShowPostLogoAndPrompt() {
  if (DrawLogoAndBadges()) {
    HandLogoToOperatingSystem();
    ShowPrompt();
  }
  gGraphics.savedResolution = GetScreenResolution();
}

bool IsUhdScreen() { return GetScreenResolution().width >= 3840 || GetScreenResolution().height >= 2160; }

void DrawUhdImage(Bytes file) {
  const ScopedValue unscaled(gGraphics.fullScreenLogo, false), recording(gGraphics.recordingLogo, true);
  // A missing logo leaves the screen as it is.
  (void)DrawImage(file, Placement::CenterBottom, 0, 0, false);
}

void ShowUhdPostImage() {
  if (IsUhdScreen()) DrawUhdImage(FindFirmwareSection(kLargeScreenPromptFile));
}

}  // namespace engine
