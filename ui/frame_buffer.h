// The display, over Graphics Output: what the screen flushes to it, and what it showed before setup drew over it.
#pragma once

#include "platform/uefi/graphics.h"
#include "ui/kit/bitmap.h"
#include "ui/lifetime.h"

namespace ui {

/// The display.
class CFrameBuffer : public Singleton<CFrameBuffer> {
 public:
  /// Also drops the saved screen. Null detaches.
  void Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics);
  /// Of the mode in force.
  kit::PixelRect Bounds() const;

  void FlushRects(std::span<const kit::PixelRect> rects, const kit::Bitmap& pixels);

  /// What the display shows there; null when memory is out.
  kit::Bitmap Capture(const kit::PixelRect& area) const;
  /// Around an excursion into text mode. The picture can be restored more than once.
  void SaveScreen();
  void RestoreScreen();

 private:
  void Transfer(const kit::Bitmap& pixels, const kit::PixelRect& rect, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
  kit::Bitmap saved_;
};

}  // namespace ui
