// Pixels on the POST screen: modes, pictures and text.
#pragma once

#include "platform/contracts/engine_variables.h"
#include "platform/contracts/post_manager.h"
#include "platform/images/blt_image.h"

namespace engine {

struct Resolution {
  size_t width = 0, height = 0;

  constexpr bool operator==(const Resolution&) const = default;
};

struct ScreenRect {
  intptr_t x = 0, y = 0, width = 0, height = 0;
};

/// The override protocol is given their address.
struct PostFlags {
  bool reserved[2];
  bool screenStarted;
  /// Pictures are cut to the logo box, and the boot graphics table says that the logo is displayed.
  bool platformLayout;
};

struct GraphicsState {
  /// Null without a display; all drawing then does nothing.
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  /// Not `Off` for as long as the logo is on the screen.
  QuietBoot quietBoot = QuietBoot::Off;
  /// A logo is scaled to 40 % of the screen, and no picture changes the mode.
  bool fullScreenLogo = true;
  bool recordingLogo = false;
  /// All that was drawn while recording.
  std::optional<ScreenRect> logoRect;
  /// Set again before an image is started.
  Resolution savedResolution;
  PostFlags flags{};
  ScreenRect logoBox;
};

inline GraphicsState gGraphics;

/// Takes the first graphics output, provided that one belongs to a real device.
void ResolveGraphicsOutput();

Resolution GetScreenResolution();
void SetNearestGraphicsMode(Resolution wanted);
/// Selects the display's native mode, one of its shape, or 1024 x 768.
void SelectBootGraphicsMode();

void ClearGraphicsScreen();
/// Only in quiet boot.
void FillGraphicsRect(size_t x, size_t y, size_t width, size_t height, BltPixel color);
[[nodiscard]] EFI_STATUS ReadScreen(const ScreenRect& area, BltImage& image);

/// Draws a BMP or JPEG file and reports its size. A picture larger than the screen is skipped without an error.
[[nodiscard]] EFI_STATUS DrawImage(Bytes file, Placement placement, intptr_t x, intptr_t y, bool mayChangeMode,
                                   Resolution* size = nullptr);
void DrawBltBuffer(const BltImage& image, Placement placement, intptr_t x, intptr_t y);
void ScaleImageBilinear(const BltImage& source, BltImage& target);

/// One line of text in the system font.
[[nodiscard]] EFI_STATUS RenderStringToImage(const char16_t* text, BltPixel foreground, BltPixel background,
                                             BltImage& image);

}  // namespace engine
