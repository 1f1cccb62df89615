#include "engine/core/screen/progress_bar.h"

#include "engine/core/post_manager.h"
#include "engine/core/screen/graphics.h"

namespace engine {
namespace {

struct {
  size_t x, y, width, height, step, position;
  bool shown, initialised;
} gBar;

void DrawPostProgressBar() {
  constexpr BltPixel kGrey{0xC0, 0xC0, 0xC0};
  constexpr size_t kBorder = 2;
  FillGraphicsRect(gBar.x, gBar.y, gBar.width, gBar.height, kGrey);
  const size_t filled = std::max(gBar.position, kBorder);
  if (filled + kBorder < gBar.width && 2 * kBorder < gBar.height) {
    FillGraphicsRect(gBar.x + filled, gBar.y + kBorder, gBar.width - kBorder - filled, gBar.height - 2 * kBorder, {});
  }
}

}  // namespace

EFI_STATUS InitPostProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  if (steps == 0) return EFI_INVALID_PARAMETER;
  gBar = {x, y, width / steps * steps, height, width / steps, gBar.position, false, true};
  return EFI_SUCCESS;
}

EFI_STATUS UpdatePostProgressBar() {
  if (!gBar.initialised) return EFI_UNSUPPORTED;
  gBar.position += gBar.step;
  if (gBar.shown && gBar.position <= gBar.width) DrawPostProgressBar();
  return EFI_SUCCESS;
}

void ShowPostProgressBar() {
  gBar.shown = true;
  if (gBar.initialised) gPostManager.UpdatePostProgressBar();
}

}  // namespace engine
