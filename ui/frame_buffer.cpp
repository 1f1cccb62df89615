#include "ui/frame_buffer.h"

namespace ui {

void CFrameBuffer::Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics) {
  graphics_ = graphics;
  saved_ = {};
}

kit::PixelRect CFrameBuffer::Bounds() const {
  if (!graphics_) return {};
  const auto& mode = *graphics_->Mode->Info;
  return {0, 0, static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution)};
}

void CFrameBuffer::Transfer(const kit::Bitmap& pixels, const kit::PixelRect& rect,
                            EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation) {
  const kit::PixelRect part = rect.Intersection(Bounds());
  if (part.Empty()) return;
  auto* buffer = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.Pixels().data());
  graphics_->Blt(graphics_, buffer, operation, part.left, part.top, part.left, part.top, part.Width(), part.Height(),
                 pixels.Width() * sizeof *buffer);
}

void CFrameBuffer::FlushRects(std::span<const kit::PixelRect> rects, const kit::Bitmap& pixels) {
  for (const kit::PixelRect& rect : rects) Transfer(pixels, rect, EfiBltBufferToVideo);
}

kit::Bitmap CFrameBuffer::Capture(const kit::PixelRect& area) const {
  const kit::PixelRect part = area.Intersection(Bounds());
  kit::Bitmap shown = kit::Bitmap::Allocate(part.Width(), part.Height(), true);
  if (!shown) return shown;
  auto* buffer = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(shown.Pixels().data());
  graphics_->Blt(graphics_, buffer, EfiBltVideoToBltBuffer, part.left, part.top, 0, 0, part.Width(), part.Height(),
                 shown.Width() * sizeof *buffer);
  return shown;
}

void CFrameBuffer::SaveScreen() { saved_ = Capture(Bounds()); }

void CFrameBuffer::RestoreScreen() {
  if (saved_) Transfer(saved_, saved_.Bounds(), EfiBltBufferToVideo);
}

}  // namespace ui
