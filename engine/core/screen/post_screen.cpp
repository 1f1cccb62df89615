#include "engine/core/screen/post_screen.h"

#include "engine/core/boot/boot_flow.h"
#include "engine/core/hooks.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/passwords.h"
#include "engine/core/screen/boot_graphics_table.h"
#include "engine/core/screen/consoles.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/screen/post_messages.h"
#include "engine/core/screen/progress_bar.h"
#include "engine/core/strings.h"
#include "platform/contracts/post_services.h"
#include "platform/firmware_file.h"
#include "platform/images/bmp.h"
#include "platform/protocol.h"

namespace engine {
namespace {

Event gRefreshTimer;

bool ShowsLogo() { return gGraphics.output && gGraphics.quietBoot != QuietBoot::Off; }

bool Exceeds(GridSize a, GridSize b) { return a.columns > b.columns && a.rows > b.rows; }

void FitGridToConsole(bool mayChangeMode) {
  const GridSize console = ConsoleSize().value_or(kSmallGrid);
  if (Exceeds(gGrid, console)) {
    RepackTextScreen(console);
  } else if (Exceeds(console, gGrid) && mayChangeMode) {
    // The screen is drawn in whatever mode the console keeps.
    (void)RestoreTextMode();
  }
}

void ShowQuietBootScreen() {
  gBoot.state = BootFlowState::Logo;
  SetConsoleMode(ConsoleScreenMode::Graphics);
  InvokeHook(Hook::QuietBootScreen, ShowPostLogoAndPrompt);
  ShowPostProgressBar();
}

void ShowTextScreenUnlessQuiet() {
  if (ShowsLogo()) return;
  ClearGraphicsScreen();
  RefreshBootGraphicsTable();
  SetupPostScreen();
}

/// Draws it in the grid's top left corner, and returns the rows that it covers.
size_t DrawTextScreenLogo() {
  const auto margin = [](size_t screen, size_t grid) {
    return static_cast<intptr_t>(screen - std::min(screen, grid)) / 2;
  };
  const Resolution screen = GetScreenResolution();
  Resolution logo;
  // A missing logo leaves the text screen without it.
  (void)DrawImage(FindFirmwareSection(kTextScreenLogoFile), Placement::LeftTop,
                  margin(screen.width, gGrid.columns * EFI_GLYPH_WIDTH),
                  margin(screen.height, gGrid.rows * EFI_GLYPH_HEIGHT), false, &logo);
  return AlignUp(logo.height, EFI_GLYPH_HEIGHT) / EFI_GLYPH_HEIGHT;
}

}  // namespace

void InitializeConsoleScreen() {
  if (std::exchange(gGraphics.flags.screenStarted, true)) return;
  BuildLanguageList();
  gGraphics.quietBoot = ReadPasswordVariable().value_or(ENGINE_SETUP{}).Quiet;
  if (gST->ConOut) FitGridToConsole(gGraphics.quietBoot == QuietBoot::Off);
  InvokeHookOrBytes();
  if (ShowsLogo()) ShowQuietBootScreen();
  if (gST->ConOut) {
    ShowTextScreenUnlessQuiet();
    InvokeHook(Hook::ScreenStarted);
  }
  StartPostRefreshTimer();
}

void SetupPostScreen() {
  if (!gST->ConOut) return;
  const bool pastPost = gBoot.state >= BootFlowState::BootMenu;
  if (!pastPost) gBoot.state = BootFlowState::TextScreen;
  SetConsoleMode(ConsoleScreenMode::Text);
  FitGridToConsole(true);
  ResetConsole();
  RefreshBootGraphicsTable();
  if (pastPost) return;
  ShowPostMessageArea(DrawTextScreenLogo());
  InvokeHook(Hook::PostScreenShown);
}

void DismissLogo() {
  gGraphics.quietBoot = QuietBoot::Off;
  ClearGraphicsScreen();
  RefreshBootGraphicsTable();
}

void StartPostRefreshTimer() {
  if (gRefreshTimer) return;
  gRefreshTimer = Event::Every(Milliseconds(500), HookPollKeys);
  // Signalling a timer that was just made does not fail.
  (void)gRefreshTimer.Signal();
}

void StopPostRefreshTimer() { gRefreshTimer.Close(); }

BltImage SaveGraphicsScreen() {
  ResolveGraphicsOutput();
  const auto [width, height] = GetScreenResolution();
  BltImage saved;
  if (!ShowsLogo() || EFI_ERROR(ReadScreen({0, 0, static_cast<intptr_t>(width), static_cast<intptr_t>(height)}, saved)))
    return {};
  return saved;
}

void RestoreGraphicsScreen(const BltImage& saved) {
  if (!saved.pixels.empty()) {
    SetConsoleMode(ConsoleScreenMode::Graphics);
    if (const Resolution size{saved.width, saved.height}; size != GetScreenResolution()) SetNearestGraphicsMode(size);
    DrawBltBuffer(saved, Placement::Absolute, 0, 0);
  }
  if (gST->ConOut) ShowTextScreenUnlessQuiet();
}

EFI_STATUS ShowPlatformPostImage() {
  auto* platform = Locate<POST_IMAGE_PROTOCOL>();
  if (!platform) return EFI_NOT_FOUND;
  size_t x = 0, y = 0;
  const uint8_t* bmp = nullptr;
  RETURN_IF_ERROR(platform->GetImage(platform, &x, &y, &bmp));
  if (BltImage image; bmp && IsBmp({bmp, sizeof BMP_HEADER::Signature})) {
    const Bytes file(bmp, ReadAt<BMP_HEADER>({bmp, sizeof(BMP_HEADER)})->FileSize);
    if (!EFI_ERROR(ConvertBmpToBlt(file, image)))
      DrawBltBuffer(image, Placement::Absolute, static_cast<intptr_t>(x), static_cast<intptr_t>(y));
  }
  return platform->Shown(platform);
}

}  // namespace engine
