// One picture that uses all that the 2D kit offers. The host and the machine must draw it alike.
#pragma once

#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/uefi/graphics.h"
#include "ui/kit/canvas.h"

namespace ui::kit {

// The picture has to stay the same from run to run, so each position and colour here is fixed.
inline void DrawShapes(Canvas& canvas) {
  canvas.DrawRoundRect({40, 140, 240, 260}, 24, {.color = 0xC01CECFE, .antiAlias = true});
  canvas.DrawRoundRect({280, 140, 480, 260}, 24,
                       {.color = 0xFFFFB020, .antiAlias = true, .blur = Blur{12, BlurStyle::Outer}});
  // The corners lie about 117 pixels from the centre, past the radius of 90, so the picture also
  // shows what the gradient does beyond its end.
  canvas.DrawRect({520, 140, 720, 260}, {.gradient = RadialGradient{{620, 200}, 90, 0xFFFFFFFF, 0xFF103060}});
  // Must come before the clip, so that the clip ends with this function. The triangle reaches down
  // to y 260, and a clip left in place would cut away the bitmaps, which start at y 320.
  const Canvas::Saved saved(canvas);
  canvas.ClipPath(Path().MoveTo({760, 260}).LineTo({860, 140}).LineTo({960, 260}).Close(), true);
  canvas.DrawPaint({.color = 0xFFFF0037});
  canvas.DrawLine({760, 140}, {960, 260}, {.color = 0xFFFFFFFF, .antiAlias = true, .strokeWidth = 3});
}

inline void DrawBitmaps(Canvas& canvas) {
  const Bitmap tile = Bitmap::Allocate(64, 64);
  // The column goes to red and the row to green, each times 4: pixel 65 is column 1 of row 1 and
  // becomes 0xFF040480. The count steps after the pixel is written.
  for (int i = 0; uint32_t & pixel : tile.Pixels()) pixel = 0xFF000000 | i % 64 << 18 | i / 64 << 10 | 0x80, ++i;
  constexpr ColorMatrix kSwapRedAndBlue = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  canvas.DrawBitmap(tile, {40, 320});
  canvas.DrawBitmap(tile, {140, 320}, {.colorMatrix = kSwapRedAndBlue});
  canvas.DrawBitmapRect(tile, {16, 16, 48, 48}, {240, 320, 368, 448}, {.color = 0x80000000});
  const Canvas::Saved saved(canvas);
  // The pivot is the middle of the tile drawn next, 440 + 32 and 340 + 32, so the tile turns in
  // place.
  canvas.Rotate(30, {472, 372});
  canvas.DrawBitmap(tile, {440, 340}, {.antiAlias = true});
}

/// Fills a 1024 x 768 screen.
inline void ShowKitScene() {
  const Bitmap screen = Bitmap::Allocate(1024, 768, true);
  const auto typeface = Typeface::FromData(FindFirmwareSection("10131007-9EDD-469F-A07A-6D875C1FF85F"_guid));
  screen.Erase(0xFF060B14);
  Canvas canvas(screen);
  canvas.DrawText(u"Français Русский 简体中文 日本語 한국어 21° →", {512, 80}, typeface->AtSize(36),
                  {.color = 0xFFFFFFFF}, TextAlign::Center);
  canvas.DrawText(u"Glow", {600, 400}, typeface->AtSize(64), {.color = 0xFF1CECFE, .blur = Blur{8, BlurStyle::Solid}});
  DrawShapes(canvas);
  DrawBitmaps(canvas);
  auto* output = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  output->Blt(output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(screen.Pixels().data()), EfiBltBufferToVideo, 0,
              0, 0, 0, 1024, 768, 0);
}

}  // namespace ui::kit
